#include "core/ReportGate.h"

#include <algorithm>

namespace yikes {

bool SameDocument(std::string_view from, std::string_view to) {
  const size_t hash = to.find('#');
  if (hash == std::string_view::npos) return false;
  return from.substr(0, from.find('#')) == to.substr(0, hash);
}

void TReportGate::Refill(int64_t nowMs) {
  if (RefilledMs_ == INT64_MIN || nowMs < RefilledMs_) {
    RefilledMs_ = nowMs;
    return;
  }
  Tokens_ = std::min<double>(Burst, Tokens_ + static_cast<double>(nowMs - RefilledMs_) * Burst /
                                                  static_cast<double>(RefillMs));
  RefilledMs_ = nowMs;
}

bool TReportGate::Offer(const std::string& url, int64_t nowMs) {
  Refill(nowMs);
  LastOfferMs_ = nowMs;
  // While a burst is held, everything in it is held: only its last counts.
  if (!Held_ && Tokens_ >= 1) {
    Tokens_ -= 1;
    return true;
  }
  Held_ = url;
  return false;
}

std::optional<std::string> TReportGate::Due(int64_t nowMs) {
  if (!Held_ || nowMs - LastOfferMs_ < QuietMs) return std::nullopt;
  std::optional<std::string> due = std::move(Held_);
  Held_.reset();
  Refill(nowMs);
  return due;
}

void TReportGate::Reset() { Held_.reset(); }

}  // namespace yikes
