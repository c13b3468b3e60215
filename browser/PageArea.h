#pragma once
// The browser area of a window: the page with its link preview, the find bar
// below it, and the keys that act on the page while the focus is in the area:
// Ctrl+F finds, Ctrl+P prints, Ctrl+plus (or equal, or the keypad's plus),
// Ctrl+minus, Ctrl+0 and the wheel with Ctrl zoom. The zoom is the window's,
// for the run.
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include "browser/FindBar.h"
#include "browser/LinkPreview.h"
#include "browser/WebBrowser.h"

namespace yikes {

class TPageArea {
 public:
  // Packs the page and the find bar into `holder`, a vertical box; takes
  // them out again when destroyed.
  TPageArea(TWebBrowser& browser, Gtk::Box& holder);
  ~TPageArea();
  TPageArea(const TPageArea&) = delete;
  TPageArea& operator=(const TPageArea&) = delete;

  TFindBar& FindBar() { return FindBar_; }
  TLinkPreview& LinkPreview() { return Preview_; }

  double Zoom() const;
  void ZoomIn();
  void ZoomOut();
  void ResetZoom();
  // The toolkit's print dialog, modal to the page's window; printing goes on
  // after it closes.
  void Print();

 private:
  static gboolean ViewKey(GtkWidget* view, GdkEventKey* event, gpointer self) noexcept;
  static gboolean ViewScroll(GtkWidget* view, GdkEventScroll* event, gpointer self) noexcept;
  // The keys of the area: whether it was one.
  bool Key(const GdkEventKey* event);
  bool Scroll(const GdkEventScroll* event);
  void SetZoom(double level);
  void Fail() noexcept;

  TWebBrowser& Browser_;
  Gtk::Box& Holder_;
  TLinkPreview Preview_;
  TFindBar FindBar_;
  // The wheel's smooth steps, added up to whole ones.
  double Wheel_ = 0;
  // The last print's choices, offered again.
  Glib::RefPtr<Gtk::PrintSettings> PrintSettings_;
  Glib::RefPtr<Gtk::PageSetup> PageSetup_;
  gulong Ids_[2] = {};
};

}  // namespace yikes
