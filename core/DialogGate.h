#pragma once
// When a page's script dialogs (alert, confirm, prompt, leave-page) may show:
// a page looping over them must neither bury the user in dialogs nor keep
// them from navigating or stopping away.
//
// In:    the page asking for a dialog; the user blocking them, leaving
//        (navigating or closing the window), staying after all, stopping; a
//        new page on screen. Times are monotonic microseconds.
// State: whether the user blocked them or left the page, and whether the
//        page may still ask the user whether to leave; when the page last
//        showed one and last asked for or had one answered.
// Out:   whether to show a dialog, with the offer to block more; whether the
//        page may be caught in a dialog loop.
#include <cstdint>

namespace yikes {

class TDialogGate {
 public:
  // A second dialog this soon after the page's last one offers to block them.
  static constexpr int64_t RepeatWindowUs = 5'000'000;
  // A page asking for dialogs this soon after the last may be caught in a loop.
  static constexpr int64_t LoopWindowUs = 1'000'000;

  enum class TVerdict {
    Show,               // show it
    ShowOfferingBlock,  // show it, with the offer to block the page's dialogs
    Refuse,             // answer at once as cancelled (the user blocked them)
    RefuseLetGo,        // answer at once; a leave-page prompt lets the user go
                        // (the user navigated or stopped away)
  };

  // The page asks for a dialog; `leavePage`: a leave-page prompt.
  TVerdict Ask(int64_t nowUs, bool leavePage = false);
  // The user ticked "block" on a dialog they answered: none until the user
  // next navigates.
  void Block();
  // The user leaves the page (navigates, or closes its window); `open`: a
  // dialog of the page is open now. True when the page may be caught in a
  // dialog loop (a dialog open, or one asked for within LoopWindowUs).
  // Answering open dialogs for the user counts as activity: a looping page
  // asks again at once. Unless it may be looping or the user blocked its
  // dialogs, its next leave-page prompt is shown: the user answers it.
  bool UserNavigates(bool open, int64_t nowUs);
  // The user stayed on the page at its leave-page prompt: its dialogs show
  // as before.
  void UserStays();
  // The user stops: no more dialogs of this page until the user next
  // navigates; open ones are answered for the user (activity, as above).
  void UserStops(bool open, int64_t nowUs);
  // A new page is on screen.
  void PageCommitted();

 private:
  static constexpr int64_t LongAgo = INT64_MIN / 2;

  bool Blocked_ = false;     // the user asked: none until the next navigation
  bool Suppressed_ = false;  // the user navigated or stopped away from this page
  bool LeaveAsks_ = false;   // its next leave-page prompt is the user's to answer
  int64_t LastShownUs_ = LongAgo;
  int64_t LastActivityUs_ = LongAgo;  // a dialog asked for or answered
};

}  // namespace yikes
