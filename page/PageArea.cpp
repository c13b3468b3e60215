/*
 * Lays out a page between the bars above it and the find bar below, and links the browser's page
 * events to the dialogs, bars and windows that answer them. The browser calls in from the end of
 * the constructor until the start of the destructor. Keys pass through one chain: Escape first,
 * then the page's shortcuts, then those of the whole window. Full screen and pointer lock are
 * remembered between the browser's events and that chain. The window, the address sign and the
 * command handler may each be absent, and calls meant for them are then dropped or handled here.
 */
#include "page/PageArea.h"

#include <cmath>
#include <optional>
#include <utility>

#include "core/PageZoom.h"
#include "page/PageWindows.h"
#include "support/LatinKey.h"

namespace yikes {

namespace {

// The page command a key of the page runs, if it runs one.
std::optional<TPageCommand> PageCommandOf(TKeyCommand command) {
  // Any other command gives no value, and PageKey then leaves the key alone.
  switch (command) {
    case TKeyCommand::Back:
      return TPageCommand::Back;
    case TKeyCommand::Forward:
      return TPageCommand::Forward;
    case TKeyCommand::Reload:
      return TPageCommand::Reload;
    case TKeyCommand::Stop:
      return TPageCommand::Stop;
    default:
      return std::nullopt;
  }
}

}  // namespace

// `window` may be null. Notice_ is built on the overlay of Preview_, so Preview_ has to be
// constructed before it.
TPageArea::TPageArea(TWebBrowser& browser, Gtk::Box& holder, TPageWindows& windows,
                     IPageWindow* window)
    : Browser_(browser),
      Holder_(holder),
      Windows_(windows),
      Window_(window),
      Bars_(browser.Route()),
      PermissionBars_([this](const std::string& site, const std::string& key,
                             bool allowed) { Browser_.PermissionAnswered(site, key, allowed); },
                      browser.Route()),
      Preview_(browser.View(), browser.Route()),
      FindBar_(browser.View(), browser.Route()),
      Notice_(Preview_.Overlay(), browser.Route()),
      Dialogs_(browser),
      Logins_(browser),
      PrintDialog_(browser),
      Links_(browser),
      Files_(browser),
      Colors_(browser),
      Options_(browser) {
  Bars_.SetFocusBack(*Glib::wrap(browser.Widget()));
  PermissionBars_.SetFocusBack(*Glib::wrap(browser.Widget()));
  Above_.pack_start(Bars_, Gtk::PACK_SHRINK);
  Above_.pack_start(PermissionBars_, Gtk::PACK_SHRINK);
  Below_.pack_start(FindBar_, Gtk::PACK_SHRINK);
  Above_.show();
  Below_.show();
  Holder_.pack_start(Above_, Gtk::PACK_SHRINK);
  Holder_.pack_start(Preview_.Overlay(), Gtk::PACK_EXPAND_WIDGET);
  Holder_.pack_start(Below_, Gtk::PACK_SHRINK);
  gtk_widget_show(browser.Widget());
  // Keys the find bar's controls leave.
  FindBar_.signal_key_press_event().connect(
      [this](GdkEventKey* e) {
        // Stays false if PageKey throws, so the key goes on to the other handlers.
        bool handled = false;
        Guarded(Browser_.Route(), [&] { handled = PageKey(*e); });
        return handled;
      },
      false);
  // Comes last, so no call from the browser meets a half-built area.
  Browser_.SetPage(this);
}

// The browser is cut off first, so no event arrives during the teardown. The widgets are members
// of this object, so they are taken out of the holder, which is not, before they are destroyed.
TPageArea::~TPageArea() {
  Browser_.SetPage(nullptr);
  Holder_.remove(Below_);
  Holder_.remove(Preview_.Overlay());
  Holder_.remove(Above_);
  Below_.remove(FindBar_);
  Above_.remove(Bars_);
  Above_.remove(PermissionBars_);
}

double TPageArea::Zoom() const { return webkit_web_view_get_zoom_level(Browser_.View()); }

void TPageArea::SetZoom(double level) { webkit_web_view_set_zoom_level(Browser_.View(), level); }

// The qualified name picks the namespace's function, which computes the next level; unqualified,
// it would find this method itself.
void TPageArea::ZoomIn() { SetZoom(yikes::ZoomIn(Zoom())); }

void TPageArea::ZoomOut() { SetZoom(yikes::ZoomOut(Zoom())); }

void TPageArea::ResetZoom() { SetZoom(DefaultZoom); }

// Ends what still waits for an answer about the page being left. The find bar and the link preview
// are not touched, as the old page stays on view until PageCommitted.
void TPageArea::UserLeaves() {
  Bars_.Clear();
  PermissionBars_.Clear();
  Logins_.CloseAll();
  PrintDialog_.Close();
  Files_.Close();
  Colors_.Close();
  Options_.Close();
  if (Sign_) Sign_->UserLeaves();
}

// Until this is called there is no sign, and security and progress reports are dropped. A second
// call replaces the sign.
void TPageArea::SetAddressLine(Gtk::Entry& line, std::string name) {
  Sign_ = std::make_unique<TAddressSign>(line, std::move(name), Browser_.Route());
}

void TPageArea::SecurityKnown(TPageSecurity security) {
  if (Sign_) Sign_->Committed(security);
}

void TPageArea::LoadProgress(double fraction, bool loading) {
  if (Sign_) Sign_->SetProgress(fraction, loading);
}

TWebBrowser* TPageArea::OpenWindow(TWebBrowser& opener) {
  return &Windows_.Popups.Open(opener, Windows_).Browser();
}

void TPageArea::WindowReady(const GdkRectangle& geometry) {
  if (Window_ != nullptr) Window_->Ready(geometry);
}

void TPageArea::WindowCloseAsked() {
  if (Window_ != nullptr) Window_->CloseAsked();
}

void TPageArea::OpenInNewMainWindow(const std::string& uri) {
  // The handler is optional; without one the request is dropped.
  if (Windows_.NewMainWindow) Windows_.NewMainWindow(uri);
}

void TPageArea::TitleChanged(const std::string& title, const std::string& address) {
  if (Window_ != nullptr) Window_->TitleChanged(title, address);
}

void TPageArea::DownloadStarted(WebKitDownload* download) { Windows_.Downloads.Take(download); }

// Unlike DownloadStarted, this puts what Take returns among the bars above the page, and
// UserLeaves clears it from there.
void TPageArea::DownloadUnasked(WebKitDownload* download) {
  Bars_.Add(Windows_.Downloads.Take(download, true));
}

TPermissionStore* TPageArea::Permissions() { return &Windows_.Permissions; }

// Returns at once, with the question taken on; the user's answer comes later, through the callback
// given to PermissionBars_ in the constructor.
bool TPageArea::PermissionAsked(const TPermissionQuestion& question) {
  PermissionBars_.Ask(question);
  return true;
}

void TPageArea::NotificationShown(WebKitNotification* notification, const std::string& site) {
  Windows_.Notifications.Show(notification, site);
}

void TPageArea::ScriptDialog(WebKitScriptDialog* dialog, bool offerBlock) {
  Dialogs_.Show(dialog, offerBlock);
}

void TPageArea::PageCommitted() {
  // The link, the pointer, the count and the list were of the page that went.
  Preview_.Show({});
  // Otherwise the next Escape would try to release a pointer that the new page never took.
  PointerTaken_ = false;
  Notice_.PointerReleased();
  Options_.Close();
  FindBar_.PageCommitted();
}

void TPageArea::PointerLocked() {
  PointerTaken_ = true;
  Notice_.PointerLocked(Browser_.CommittedAddress());
}

void TPageArea::FullScreenEntered() {
  FullScreen_ = true;
  Above_.hide();
  Below_.hide();
  if (FullWindow_ != nullptr) FullWindow_->PageFullScreen(true);
  Notice_.Start(Browser_.CommittedAddress());
}

// Does nothing unless full screen was entered, so a repeated call neither shows the bars nor tells
// the window again.
void TPageArea::FullScreenLeft() {
  if (!std::exchange(FullScreen_, false)) return;
  Notice_.Stop();
  Above_.show();
  Below_.show();
  if (FullWindow_ != nullptr) FullWindow_->PageFullScreen(false);
}

// A command handler, if set, decides alone. Otherwise Back and Forward depend on the engine's
// history, while Reload and Stop are always on offer.
bool TPageArea::CommandEnabled(TPageCommand command) {
  if (Commands_ != nullptr) return Commands_->Enabled(command);
  WebKitWebView* view = Browser_.View();
  switch (command) {
    case TPageCommand::Back:
      return webkit_web_view_can_go_back(view);
    case TPageCommand::Forward:
      return webkit_web_view_can_go_forward(view);
    case TPageCommand::Reload:
    case TPageCommand::Stop:
      return true;
  }
  return false;
}

// Tells whether the command ran. With no history, Back returns false, and PageKey in turn reports
// its key as not handled.
bool TPageArea::RunCommandOf(TPageCommand command) {
  if (Commands_ != nullptr) return Commands_->Run(command);
  if (!CommandEnabled(command)) return false;
  switch (command) {
    case TPageCommand::Back:
      Browser_.UserGoes(webkit_web_view_go_back);
      break;
    case TPageCommand::Forward:
      Browser_.UserGoes(webkit_web_view_go_forward);
      break;
    case TPageCommand::Reload:
      Browser_.UserGoes(webkit_web_view_reload);
      break;
    case TPageCommand::Stop:
      Browser_.Stop();
      break;
  }
  return true;
}

// Frees a taken pointer and leaves full screen, both at one press if both apply. Only leaving full
// screen takes the key; after freeing the pointer alone, the key still goes on.
bool TPageArea::EscapeKey(const GdkEventKey& event) {
  if (event.keyval != GDK_KEY_Escape) return false;
  if (std::exchange(PointerTaken_, false)) {
    Browser_.ReleasePointer();
    Notice_.PointerReleased();
  }
  // Out of the page's full screen before the page or the engine sees the
  // key: the page can neither take it nor make the engine miss it.
  if (!FullScreen_) return false;
  // FullScreen_ stays set here; FullScreenLeft clears it and brings the bars back.
  Browser_.ExitFullScreen();
  return true;
}

// A key in the page's own table is settled here and does not fall through to WindowKey, even if
// its command cannot run.
bool TPageArea::PageKey(const GdkEventKey& event) {
  if (EscapeKey(event)) return true;
  const TShortcutRow* row = ShortcutOf(TKeyPlace::Page, event);
  if (row == nullptr) return WindowKey(event);
  // Such a row counts only during a load; at other times its key is left to others.
  if (row->WhileLoading && !webkit_web_view_is_loading(Browser_.View())) return false;
  const std::optional<TPageCommand> command = PageCommandOf(row->Command);
  return command && RunCommandOf(*command);
}

bool TPageArea::WindowKey(const GdkEventKey& event) {
  // Needed for direct calls. Coming from PageKey, the second check changes nothing, as the pointer
  // flag is already cleared and full screen would have taken the key.
  if (EscapeKey(event)) return true;
  const TShortcutRow* row = ShortcutOf(TKeyPlace::Anywhere, event);
  if (row == nullptr) return false;
  switch (row->Command) {
    case TKeyCommand::Find:
      // No bar over a page that has the whole screen.
      if (FullScreen_) return false;
      FindBar_.Open();
      return true;
    case TKeyCommand::Print:
      Print();
      return true;
    case TKeyCommand::ZoomIn:
      ZoomIn();
      return true;
    case TKeyCommand::ZoomOut:
      ZoomOut();
      return true;
    case TKeyCommand::ZoomReset:
      ResetZoom();
      return true;
    default:
      return false;
  }
}

bool TPageArea::PageScroll(const GdkEventScroll& event) {
  // Masked to the modifiers used in shortcuts, so Caps Lock does not matter. Control has to be the
  // only one: Control with Shift is not taken.
  const guint mods = event.state & gtk_accelerator_get_default_mod_mask();
  if (mods != GDK_CONTROL_MASK) return false;
  int steps = 0;  // up, away from the user, zooms in
  switch (event.direction) {
    case GDK_SCROLL_UP:
      steps = 1;
      break;
    case GDK_SCROLL_DOWN:
      steps = -1;
      break;
    case GDK_SCROLL_SMOOTH:
      // A touchpad sends fractions: a step per whole one.
      Wheel_ -= event.delta_y;
      // Wheel_ keeps the remainder for the next event: 0.75 with a delta of -0.5 becomes 1.25,
      // which is one step in and 0.25 kept. Cutting towards zero treats both directions alike.
      steps = static_cast<int>(std::trunc(Wheel_));
      Wheel_ -= steps;
      break;
    default:
      return false;
  }
  // At most one of the two loops runs, as the first stops at 0.
  for (; steps > 0; --steps) ZoomIn();
  for (; steps < 0; ++steps) ZoomOut();
  // Taken even when the fraction gave no step, so the page does not scroll while Control is held.
  return true;
}

}  // namespace yikes
