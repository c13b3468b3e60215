#pragma once
// The notice over a page that has the whole screen: its site and how to
// leave (core/FullScreenNotice.h), at the top in the middle for a few
// seconds when the page takes the screen, and again whenever the pointer
// reaches the top edge. The same place tells for a few seconds that the page
// has taken the pointer, and how to get it back. It takes neither the
// keyboard nor a click.
#include <gtkmm.h>

#include <string>

#include "support/ErrorRoute.h"
#include "support/SourceId.h"

namespace yikes {

class TFullScreenNotice {
 public:
  // Lies over the page in `overlay`, which outlives it.
  TFullScreenNotice(Gtk::Overlay& overlay, TErrorRoute onError);
  ~TFullScreenNotice();
  TFullScreenNotice(const TFullScreenNotice&) = delete;
  TFullScreenNotice& operator=(const TFullScreenNotice&) = delete;

  // The page at `address` has the screen: the notice shows, and the top
  // edge brings it back.
  void Start(const std::string& address);
  // The page gave the screen back: nothing of the notice is left.
  void Stop();
  // The page at `address` has taken the pointer: the notice tells so.
  void PointerLocked(const std::string& address);
  // The user took the pointer back: that notice goes.
  void PointerReleased();

  Gtk::Label& Label() { return Label_; }
  // The strip along the top edge that the pointer reaches.
  Gtk::Widget& Edge() { return Edge_; }

 private:
  void Show(const std::string& text);
  static gboolean Expired(gpointer self);

  Gtk::Overlay& Overlay_;
  TErrorRoute OnError_;
  Gtk::Label Label_;
  Gtk::EventBox Edge_;
  TSourceId Timer_;
  // The full screen's text, for the top edge to bring back.
  std::string FullScreenText_;
  bool PointerShown_ = false;
};

}  // namespace yikes
