#include "core/PageRest.h"

namespace yikes {

uint32_t TSettleClock::WaitMs(int64_t nowUs, bool dialogOpen) const {
  const int64_t left = DueUs_ - nowUs;
  // Pushed on by a later report: the rest of the time, rounded up.
  if (left > 0) return static_cast<uint32_t>(left / 1000) + 1;
  // A dialog's answer may still let the navigation go on.
  if (dialogOpen) return SettleMs;
  return 0;
}

}  // namespace yikes
