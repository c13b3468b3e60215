#pragma once
// A window the program puts up for a page (its script dialog, a site's
// login) never takes the keyboard from what the user is typing: while the
// user's keys come (Enter ends them), it shows without the keyboard, and the keys and Enter go
// on where the user typed them. Enter answers it only once it has had the
// keyboard for a moment, or after the user typed into it, as browsers guard
// their own permission buttons.
//
// In:    every key press of the program (an emission hook, installed once);
//        the window's focus and key presses.
// State: when the user last pressed a key, process-wide; when the window got
//        the keyboard.
// Out:   whether the window takes the keyboard on showing; Enter swallowed
//        while it has not had the keyboard long.
#include <gtkmm/window.h>

#include <cstdint>

#include "support/ScopedConnection.h"

namespace yikes {

class TTypingGuard {
 public:
  // The user is typing when a key came this recently.
  static constexpr int64_t TypingUs = 1'000'000;
  // Enter answers the window once it has had the keyboard this long.
  static constexpr int64_t SettleUs = 500'000;

  // Starts watching the keys, if not yet: before any window worth guarding.
  static void Watch();
  // Whether the user pressed a key within TypingUs.
  static bool Typing();

  // Guards `window`, before it is shown: it does not take the keyboard
  // while the user types, unless `asked`: the user's own action brought it
  // (a leave-page question), and it takes the keyboard as it comes.
  explicit TTypingGuard(Gtk::Window& window, bool asked = false);
  TTypingGuard(const TTypingGuard&) = delete;
  TTypingGuard& operator=(const TTypingGuard&) = delete;

 private:
  bool KeyPressed(GdkEventKey* event);

  Gtk::Window& Window_;
  int64_t FocusedUs_;
  bool TypedHere_ = false;  // a key other than Enter since it got the keyboard
  TScopedConnection Focus_, Keys_;
};

}  // namespace yikes
