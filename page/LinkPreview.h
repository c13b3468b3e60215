#pragma once
// The address of the link under the pointer, in a small read-out at the
// bottom-left of the page while the pointer rests on the link: its site
// first and whole, then the rest, cut at the end to fit (core/AddressShown.h).
// The status bar is left alone: it keeps the last report.
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <string>

#include "core/AddressShown.h"
#include "support/ErrorRoute.h"

namespace yikes {

class TLinkPreview {
 public:
  // Puts the view into an overlay of its own; Overlay() is what to pack.
  TLinkPreview(WebKitWebView* view, TErrorRoute onError);
  // Takes the view out again: it is its browser's, not the overlay's.
  ~TLinkPreview();
  TLinkPreview(const TLinkPreview&) = delete;
  TLinkPreview& operator=(const TLinkPreview&) = delete;

  Gtk::Overlay& Overlay() { return Overlay_; }
  Gtk::Label& Label() { return Label_; }

  // The pointer is over `link`, or over none (both parts empty).
  void Show(const THoveredLink& link);

 private:
  bool Place(Gtk::Widget* child, Gdk::Rectangle& where);

  TErrorRoute OnError_;
  Gtk::Overlay Overlay_;
  Gtk::Label Label_;
  std::string Site_;
};

}  // namespace yikes
