#include "core/DialogGate.h"

#include <utility>

namespace yikes {

TDialogGate::TVerdict TDialogGate::Ask(int64_t nowUs, bool leavePage) {
  // The user's way out brought it: the page's question, not its asking
  // again, and nothing to block.
  if (leavePage && std::exchange(LeaveAsks_, false)) return TVerdict::Show;
  LastActivityUs_ = nowUs;
  if (Suppressed_) return TVerdict::RefuseLetGo;
  if (Blocked_) return TVerdict::Refuse;
  const bool repeated = nowUs - LastShownUs_ < RepeatWindowUs;
  LastShownUs_ = nowUs;
  return repeated ? TVerdict::ShowOfferingBlock : TVerdict::Show;
}

void TDialogGate::Block() { Blocked_ = true; }

bool TDialogGate::UserNavigates(bool open, int64_t nowUs) {
  // A page with a dialog open, or that asked for one a moment ago, may be
  // looping over them.
  const bool trapped = open || nowUs - LastActivityUs_ < LoopWindowUs;
  LeaveAsks_ = !trapped && !Blocked_;
  Blocked_ = false;
  Suppressed_ = true;
  LastShownUs_ = LongAgo;
  if (open) LastActivityUs_ = nowUs;
  return trapped;
}

void TDialogGate::UserStays() {
  Suppressed_ = false;
  LeaveAsks_ = false;
}

void TDialogGate::UserStops(bool open, int64_t nowUs) {
  Suppressed_ = true;
  LeaveAsks_ = false;
  if (open) LastActivityUs_ = nowUs;
}

void TDialogGate::PageCommitted() {
  // The page the user went to; a block the user asked for lasts until they
  // next navigate, however often the page reloads itself.
  Suppressed_ = false;
  LeaveAsks_ = false;
  LastActivityUs_ = LongAgo;
}

}  // namespace yikes
