#pragma once
// The address of the link under the pointer, in a small read-out at the
// bottom-left of the page while the pointer rests on the link. The status
// bar is left alone: it keeps the last report.
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <exception>
#include <functional>

namespace yikes {

class TLinkPreview {
 public:
  // Puts the view into an overlay of its own; Overlay() is what to pack.
  TLinkPreview(WebKitWebView* view, std::function<void(std::exception_ptr)> onError);
  // Takes the view out again: it is its browser's, not the overlay's.
  ~TLinkPreview();
  TLinkPreview(const TLinkPreview&) = delete;
  TLinkPreview& operator=(const TLinkPreview&) = delete;

  Gtk::Overlay& Overlay() { return Overlay_; }
  Gtk::Label& Label() { return Label_; }

 private:
  static void TargetChanged(WebKitWebView* view, WebKitHitTestResult* hit, guint modifiers,
                            gpointer self) noexcept;
  static gboolean PointerLeft(GtkWidget* view, GdkEventCrossing* event, gpointer self) noexcept;
  static void LoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) noexcept;
  bool Place(Gtk::Widget* child, Gdk::Rectangle& where);
  void Fail() noexcept;

  WebKitWebView* View_;
  std::function<void(std::exception_ptr)> OnError_;
  Gtk::Overlay Overlay_;
  Gtk::Label Label_;
  gulong Ids_[3] = {};
};

}  // namespace yikes
