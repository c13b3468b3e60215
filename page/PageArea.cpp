#include "page/PageArea.h"

#include <cmath>

#include "core/PageZoom.h"
#include "page/PageWindows.h"
#include "support/LatinKey.h"

namespace yikes {

TPageArea::TPageArea(TWebBrowser& browser, Gtk::Box& holder, TPageWindows& windows,
                     IPageWindow* window)
    : Browser_(browser),
      Holder_(holder),
      Windows_(windows),
      Window_(window),
      Preview_(browser.View(), browser.Route()),
      FindBar_(browser.View(), browser.Route()),
      Dialogs_(browser),
      Logins_(browser),
      PrintDialog_(browser) {
  Holder_.pack_start(Preview_.Overlay(), Gtk::PACK_EXPAND_WIDGET);
  Holder_.pack_start(FindBar_, Gtk::PACK_SHRINK);
  gtk_widget_show(browser.Widget());
  // Keys the find bar's controls leave.
  FindBar_.signal_key_press_event().connect(
      [this](GdkEventKey* e) {
        bool handled = false;
        Guarded(Browser_.Route(), [&] { handled = PageKey(*e); });
        return handled;
      },
      false);
  Browser_.SetPage(this);
}

TPageArea::~TPageArea() {
  Browser_.SetPage(nullptr);
  Holder_.remove(FindBar_);
  Holder_.remove(Preview_.Overlay());
}

double TPageArea::Zoom() const { return webkit_web_view_get_zoom_level(Browser_.View()); }

void TPageArea::SetZoom(double level) { webkit_web_view_set_zoom_level(Browser_.View(), level); }

void TPageArea::ZoomIn() { SetZoom(yikes::ZoomIn(Zoom())); }

void TPageArea::ZoomOut() { SetZoom(yikes::ZoomOut(Zoom())); }

void TPageArea::ResetZoom() { SetZoom(DefaultZoom); }

void TPageArea::UserLeaves() {
  Logins_.CloseAll();
  PrintDialog_.Close();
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

void TPageArea::TitleChanged(const std::string& title, const std::string& address) {
  if (Window_ != nullptr) Window_->TitleChanged(title, address);
}

void TPageArea::DownloadStarted(WebKitDownload* download) { Windows_.Downloads.Take(download); }

void TPageArea::ScriptDialog(WebKitScriptDialog* dialog, bool offerBlock) {
  Dialogs_.Show(dialog, offerBlock);
}

void TPageArea::PageCommitted() {
  // The link and the count were of the page that went.
  Preview_.Show("");
  FindBar_.PageCommitted();
}

bool TPageArea::PageKey(const GdkEventKey& event) {
  const guint mods = event.state & gtk_accelerator_get_default_mod_mask();
  // Shift is how some layouts reach plus.
  if ((mods & ~GDK_SHIFT_MASK) != GDK_CONTROL_MASK) return false;
  switch (LatinKey(event)) {
    case GDK_KEY_f:
      if (mods != GDK_CONTROL_MASK) return false;
      FindBar_.Open();
      return true;
    case GDK_KEY_p:
      if (mods != GDK_CONTROL_MASK) return false;
      Print();
      return true;
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
      ZoomIn();
      return true;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract:
      ZoomOut();
      return true;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
      ResetZoom();
      return true;
    default:
      return false;
  }
}

bool TPageArea::PageScroll(const GdkEventScroll& event) {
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
      steps = static_cast<int>(std::trunc(Wheel_));
      Wheel_ -= steps;
      break;
    default:
      return false;
  }
  for (; steps > 0; --steps) ZoomIn();
  for (; steps < 0; ++steps) ZoomOut();
  return true;
}

}  // namespace yikes
