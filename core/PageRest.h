#pragma once
// When the window's report of a page comes to rest, and which pages Back and
// Forward pass over. A navigation reported and then nothing for a moment is
// at rest; a report pushes the moment on, and an open script dialog holds it
// (its answer may let the navigation go on). A page that sends the user on
// by itself soon after it came, with no click or key of theirs, is one Back
// would land on only to be sent on again.
//
// In:    reports and timer ticks (TSettleClock); arrivals, the user's
//        actions and the loads that begin (TArrival).
// State: when rest is due; when the page on screen came and whether the user
//        has acted on it since.
// Out:   how long to wait still, or rest now; whether the page left is passed
//        over.
#include <cstdint>

namespace yikes {

class TSettleClock {
 public:
  // A navigation reported and then nothing: the page is at rest after this.
  static constexpr uint32_t SettleMs = 300;

  // A report at `nowUs`: rest is due SettleMs after it.
  void Arm(int64_t nowUs) { DueUs_ = nowUs + int64_t{SettleMs} * 1000; }
  // The timer ran at `nowUs`: the milliseconds to wait still, 0 to rest now.
  // `dialogOpen`: a script dialog of the page is open.
  uint32_t WaitMs(int64_t nowUs, bool dialogOpen) const;

 private:
  int64_t DueUs_ = 0;
};

class TArrival {
 public:
  // A page that sends the user on by itself this soon after it came, with no
  // click or key of theirs, is passed over by Back and Forward.
  static constexpr int64_t PassOverUs = 3'000'000;

  // Another page is on screen at `nowUs`.
  void Arrived(int64_t nowUs) {
    ArrivedUs_ = nowUs;
    Acted_ = false;
  }
  // A click or key press in the page.
  void UserAction() { Acted_ = true; }
  // A load begins at `nowUs` that the user did not ask for (`userLoad`
  // false); `pageShown`: a page was on screen. Whether that page is passed
  // over.
  bool LeftByItself(int64_t nowUs, bool userLoad, bool pageShown) const {
    return !userLoad && !Acted_ && pageShown && nowUs - ArrivedUs_ < PassOverUs;
  }

 private:
  int64_t ArrivedUs_ = INT64_MIN / 2;
  bool Acted_ = false;
};

}  // namespace yikes
