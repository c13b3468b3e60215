#include "core/DialogGate.h"

namespace yikes {

TDialogGate::TVerdict TDialogGate::Ask(int64_t nowUs) {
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
  Blocked_ = false;
  Suppressed_ = true;
  LastShownUs_ = LongAgo;
  if (open) LastActivityUs_ = nowUs;
  return trapped;
}

void TDialogGate::UserStops(bool open, int64_t nowUs) {
  Suppressed_ = true;
  if (open) LastActivityUs_ = nowUs;
}

void TDialogGate::PageCommitted() {
  // The page the user went to; a block the user asked for lasts until they
  // next navigate, however often the page reloads itself.
  Suppressed_ = false;
  LastActivityUs_ = LongAgo;
}

}  // namespace yikes
