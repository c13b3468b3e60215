/*
 * Puts a web view made from an opener's into a GTK window and keeps such windows in a list that
 * owns them. The window is shown from the view's ready-to-show signal, when the size the page
 * wants is known; title and address line follow the view's property changes. A close by the page
 * and one by the window manager both end in TPopupList::Close, which hides the window and leaves
 * destroying it to an idle callback. Exceptions in the handlers go to Fail, as they must not
 * unwind through the C code that emits the signals.
 */
#include "browser/PopupWindow.h"

#include <algorithm>

#include "browser/OwnPages.h"

namespace yikes {

namespace {

constexpr int DefaultWidth = 640;
constexpr int DefaultHeight = 480;

// The work area of the monitor that shows `widget`'s window.
GdkRectangle WorkAreaOf(GtkWidget* widget) {
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
  // A widget not yet realized has no GdkWindow, so the primary monitor stands in; a display may
  // name no primary, hence the first monitor after that, and the default size when there is none.
  GdkMonitor* monitor = window != nullptr ? gdk_display_get_monitor_at_window(display, window)
                                          : gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area{0, 0, DefaultWidth, DefaultHeight};
  if (monitor != nullptr) gdk_monitor_get_workarea(monitor, &area);
  return area;
}

}  // namespace

TPopupWindow::TPopupWindow(TWebBrowser& opener, TPopupList& list)
    : Browser_(opener), List_(list), WorkArea_(WorkAreaOf(opener.Widget())) {
  set_default_size(std::min(DefaultWidth, WorkArea_.width),
                   std::min(DefaultHeight, WorkArea_.height));
  Address_.set_editable(false);
  Box_.pack_start(Address_, Gtk::PACK_SHRINK);
  Page_ = std::make_unique<TPageArea>(Browser_, Box_);
  add(Box_);
  WebKitWebView* view = Browser_.View();
  // The handlers get a bare this, so each id is kept for the destructor to disconnect.
  Ids_[0] = g_signal_connect(view, "ready-to-show", G_CALLBACK(ReadyToShow), this);
  Ids_[1] = g_signal_connect(view, "close", G_CALLBACK(CloseRequested), this);
  Ids_[2] = g_signal_connect(view, "notify::title", G_CALLBACK(TitleChanged), this);
  Ids_[3] = g_signal_connect(view, "notify::uri", G_CALLBACK(UriChanged), this);
}

// Call it only from a catch block: it reads the exception in flight. An error thrown by OnError
// itself ends in the error box.
void TPopupWindow::Fail() noexcept {
  try {
    if (Browser_.OnError) Browser_.OnError(std::current_exception());
  } catch (...) {
    ShowErrorBox(std::current_exception());
  }
}

TPopupWindow::~TPopupWindow() {
  // Browser_ is a member and still alive here; its view must not call back into a half-destroyed
  // window.
  for (gulong id : Ids_) g_signal_handler_disconnect(Browser_.View(), id);
  // The view is the browser's: out before the box goes with it.
  Page_.reset();
  remove();
}

void TPopupWindow::ReadyToShow(WebKitWebView* view, gpointer self) noexcept {
  auto* window = static_cast<TPopupWindow*>(self);
  try {
    // The size the page asked for, if any, within the screen; where to put
    // it is the desktop's call.
    GdkRectangle geometry{};
    webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view), &geometry);
    // A width or height of zero keeps the constructor's default. On a work area of 1920 by 1040, a
    // page asking for 3000 by 200 gets 1920 by 200.
    if (geometry.width > 0 && geometry.height > 0)
      window->set_default_size(std::min(geometry.width, window->WorkArea_.width),
                               std::min(geometry.height, window->WorkArea_.height));
    window->show_all();
    // Keys go to the page, not to the address line above it.
    gtk_widget_grab_focus(window->Browser_.Widget());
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

void TPopupWindow::ShowTitle() {
  const char* title = webkit_web_view_get_title(Browser_.View());
  set_title(title != nullptr && *title != '\0' ? Glib::ustring(title) : Address_.get_text());
}

void TPopupWindow::TitleChanged(GObject*, GParamSpec*, gpointer self) noexcept {
  auto* window = static_cast<TPopupWindow*>(self);
  try {
    window->ShowTitle();
  } catch (...) {
    window->Fail();
  }
}

void TPopupWindow::UriChanged(GObject* view, GParamSpec*, gpointer self) noexcept {
  auto* window = static_cast<TPopupWindow*>(self);
  try {
    // An own page keeps the address of the page it stands for.
    const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(view));
    if (!IsOwnPage(uri)) window->Address_.set_text(uri != nullptr ? uri : "");
    // After the address is set, because an untitled page is titled by the address line's text.
    window->ShowTitle();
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
  // True stops GTK's default handler, which would destroy a window the list owns.
  return true;
}

TPopupList::~TPopupList() {
  // The idle callback holds this list's address, so it goes first.
  Sweep_.disconnect();
  Closing_.clear();
  Open_.clear();
}

TPopupWindow& TPopupList::Open(TWebBrowser& opener) {
  Open_.push_back(std::make_unique<TPopupWindow>(opener, *this));
  return *Open_.back();
}

// A window already closing is no longer in Open_, so a second close finds nothing and does
// nothing.
void TPopupList::Close(TPopupWindow& window) {
  for (auto it = Open_.begin(); it != Open_.end(); ++it) {
    if (it->get() != &window) continue;
    window.hide();
    // Splicing moves the list node itself: the window stays at its address while its handler is
    // still running.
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

// Windows waiting for the sweep are left out. The pointers are borrowed and hold only until their
// window is swept.
std::vector<TPopupWindow*> TPopupList::Windows() const {
  std::vector<TPopupWindow*> windows;
  for (const auto& w : Open_) windows.push_back(w.get());
  return windows;
}

}  // namespace yikes
