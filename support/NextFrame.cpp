/*
 * Keeps one pending text and at most one tick callback, so several Set calls between frames end in
 * one showing.
 */
#include "support/NextFrame.h"

#include <utility>

#include "support/ErrorRoute.h"

namespace yikes {

TNextFrame::TNextFrame(Gtk::Widget& widget, std::function<void(const std::string&)> show)
    : Widget_(widget), Show_(std::move(show)) {}

TNextFrame::~TNextFrame() {
  if (Tick_ != 0) Widget_.remove_tick_callback(Tick_);
}

void TNextFrame::Set(std::string text) {
  Pending_ = std::move(text);
  if (Tick_ == 0)
    Tick_ = Widget_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
      // Cleared before the flush, so a Set made while showing books a new tick.
      Tick_ = 0;
      Guarded([this] { Flush(); });
      return false;
    });
}

void TNextFrame::Flush() {
  // After an early Flush or a Drop, the booked tick still comes and finds nothing.
  if (!Pending_) return;
  const std::string text = std::move(*Pending_);
  Pending_.reset();
  Show_(text);
}

}  // namespace yikes
