#include "browser/PopupWindow.h"

namespace yikes {

TPopupWindow::TPopupWindow(TWebBrowser& opener, TPopupList& list) : Browser_(opener), List_(list) {
  set_default_size(640, 480);
  add(*Glib::wrap(Browser_.Widget()));
  WebKitWebView* view = Browser_.View();
  Ids_[0] = g_signal_connect(view, "ready-to-show", G_CALLBACK(ReadyToShow), this);
  Ids_[1] = g_signal_connect(view, "close", G_CALLBACK(CloseRequested), this);
  Ids_[2] = g_signal_connect(view, "notify::title", G_CALLBACK(TitleChanged), this);
}

void TPopupWindow::Fail() noexcept {
  try {
    if (Browser_.OnError) Browser_.OnError(std::current_exception());
  } catch (...) {
    ShowErrorBox(std::current_exception());
  }
}

TPopupWindow::~TPopupWindow() {
  for (gulong id : Ids_) g_signal_handler_disconnect(Browser_.View(), id);
  remove();
}

void TPopupWindow::ReadyToShow(WebKitWebView* view, gpointer self) noexcept {
  auto* window = static_cast<TPopupWindow*>(self);
  try {
    // The size the page asked for, if any; where to put it is the desktop's call.
    GdkRectangle geometry{};
    webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view), &geometry);
    if (geometry.width > 0 && geometry.height > 0)
      window->set_default_size(geometry.width, geometry.height);
    window->show_all();
  } catch (...) {
    window->Fail();
  }
}

void TPopupWindow::CloseRequested(WebKitWebView*, gpointer self) noexcept {
  auto* window = static_cast<TPopupWindow*>(self);
  try {
    window->List_.Close(*window);
  } catch (...) {
    window->Fail();
  }
}

void TPopupWindow::TitleChanged(GObject* view, GParamSpec*, gpointer self) noexcept {
  auto* window = static_cast<TPopupWindow*>(self);
  try {
    const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(view));
    if (title == nullptr || *title == '\0') title = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(view));
    window->set_title(title ? title : "");
  } catch (...) {
    window->Fail();
  }
}

bool TPopupWindow::on_delete_event(GdkEventAny*) {
  try {
    List_.Close(*this);
  } catch (...) {
    Fail();
  }
  return true;
}

TPopupList::~TPopupList() {
  Sweep_.disconnect();
  Closing_.clear();
  Open_.clear();
}

TPopupWindow& TPopupList::Open(TWebBrowser& opener) {
  Open_.push_back(std::make_unique<TPopupWindow>(opener, *this));
  return *Open_.back();
}

void TPopupList::Close(TPopupWindow& window) {
  for (auto it = Open_.begin(); it != Open_.end(); ++it) {
    if (it->get() != &window) continue;
    window.hide();
    Closing_.splice(Closing_.end(), Open_, it);
    // Not marked noexcept: sigc++ then misreads the result; nothing here throws.
    if (!Sweep_.connected())
      Sweep_ = Glib::signal_idle().connect([this]() -> bool {
        Closing_.clear();
        return false;
      });
    return;
  }
}

std::vector<TPopupWindow*> TPopupList::Windows() const {
  std::vector<TPopupWindow*> windows;
  for (const auto& w : Open_) windows.push_back(w.get());
  return windows;
}

}  // namespace yikes
