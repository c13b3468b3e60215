/*
 * Lets a navigation through while both buckets can pay for it, and otherwise holds the newest one
 * until the offers stop. Offer tops up the buckets before judging. Due hands over the held address
 * without charging for it.
 */
#include "core/ReportGate.h"

#include <algorithm>

namespace yikes {

bool SameDocument(std::string_view from, std::string_view to) {
  const size_t hash = to.find('#');
  if (hash == std::string_view::npos) return false;
  return from.substr(0, from.find('#')) == to.substr(0, hash);
}

void TReportGate::Refill(int64_t nowMs) {
  // The first call only starts the clock; a clock that went back restarts it with no gain.
  if (RefilledMs_ == INT64_MIN || nowMs < RefilledMs_) {
    RefilledMs_ = nowMs;
    return;
  }
  // After 50 ms the share is 0.05: half a token and 3276.8 bytes.
  const double share = static_cast<double>(nowMs - RefilledMs_) / static_cast<double>(RefillMs);
  Tokens_ = std::min<double>(Burst, Tokens_ + share * Burst);
  Bytes_ = std::min(ByteBurst, Bytes_ + share * ByteBurst);
  RefilledMs_ = nowMs;
}

bool TReportGate::Offer(const std::string& url, int64_t nowMs) {
  Refill(nowMs);
  LastOfferMs_ = nowMs;
  // While a burst is held, everything in it is held: only its last counts.
  const auto bytes = static_cast<double>(url.size());
  if (!Held_ && Tokens_ >= 1 && Bytes_ >= bytes) {
    Tokens_ -= 1;
    Bytes_ -= bytes;
    return true;
  }
  Held_ = url;
  return false;
}

std::optional<std::string> TReportGate::Due(int64_t nowMs) {
  if (!Held_ || nowMs - LastOfferMs_ < QuietMs) return std::nullopt;
  std::optional<std::string> due = std::move(Held_);
  // A moved-from optional still has a value, so Holding() would stay true without this.
  Held_.reset();
  Refill(nowMs);
  return due;
}

void TReportGate::Reset() { Held_.reset(); }

}  // namespace yikes
