#include "page/PopupWindow.h"

#include <algorithm>

#include "core/PageTitle.h"
#include "support/ScreenFit.h"

namespace yikes {

namespace {

constexpr int DefaultWidth = 640;
constexpr int DefaultHeight = 480;

}  // namespace

TPopupWindow::TPopupWindow(TWebBrowser& opener, TPopupList& list, TPageWindows& windows)
    : Browser_(opener),
      List_(list),
      WorkArea_(WorkAreaOf(opener.Widget(), {0, 0, DefaultWidth, DefaultHeight})) {
  set_default_size(std::min(DefaultWidth, WorkArea_.width),
                   std::min(DefaultHeight, WorkArea_.height));
  // Read-only, and looks it: no frame, no cursor, the window's colours.
  Address_.set_editable(false);
  Address_.set_has_frame(false);
  Address_.get_style_context()->add_class("address-line");
  Box_.pack_start(Address_, Gtk::PACK_SHRINK);
  Page_ = std::make_unique<TPageArea>(Browser_, Box_, windows, static_cast<IPageWindow*>(this));
  Page_->SetAddressLine(Address_, "Адрес страницы");
  Page_->SetFullScreenWindow(this);
  // The area's keys wherever the focus is, ahead of the page: Escape out of
  // its full screen above all.
  signal_key_press_event().connect(
      [this](GdkEventKey* e) {
        bool handled = false;
        Guarded(Browser_.Route(), [&] { handled = Page_->WindowKey(*e); });
        return handled;
      },
      false);
  add(Box_);
}

TPopupWindow::~TPopupWindow() {
  // The view is the browser's: out before the box goes with it.
  Page_.reset();
  remove();
}

void TPopupWindow::Ready(const GdkRectangle& geometry) {
  // The size the page asked for, if any, within the screen; where to put
  // it is the desktop's call.
  if (geometry.width > 0 && geometry.height > 0)
    set_default_size(std::min(geometry.width, WorkArea_.width),
                     std::min(geometry.height, WorkArea_.height));
  show_all();
  // Keys go to the page, not to the address line above it.
  gtk_widget_grab_focus(Browser_.Widget());
}

void TPopupWindow::CloseAsked() { List_.Close(*this); }

void TPopupWindow::TitleChanged(const std::string& title, const std::string& address) {
  Address_.set_text(address);
  // Never the main window's name, nor a site's turned round.
  set_title(PageWindowTitle(title, address));
}

bool TPopupWindow::on_delete_event(GdkEventAny*) {
  // The page may ask first whether to leave it.
  Guarded(Browser_.Route(), [this] { Browser_.Close([this] { List_.Close(*this); }); });
  return true;
}

TPopupList::~TPopupList() {
  // The closing ones first, then the open: every one before the opener.
  Closing_.Sweep();
  Open_.clear();
}

TPopupWindow& TPopupList::Open(TWebBrowser& opener, TPageWindows& windows) {
  Open_.push_back(std::make_unique<TPopupWindow>(opener, *this, windows));
  return *Open_.back();
}

void TPopupList::Close(TPopupWindow& window) {
  window.hide();
  Closing_.Take(Open_, window);
}

std::vector<TPopupWindow*> TPopupList::Windows() const {
  std::vector<TPopupWindow*> windows;
  for (const auto& w : Open_) windows.push_back(w.get());
  return windows;
}

}  // namespace yikes
