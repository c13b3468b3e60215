#pragma once
// Same-document navigations (fragment jumps) that a script makes faster than
// a person could, merged: a page looping over location.hash must not flood
// the history, the address list and the display.
//
// In:    Offer for each such navigation, Due on a timer while one is held.
// State: two token buckets, of reports (Burst at once, refilled at Burst per
//        RefillMs) and of their bytes (ByteBurst, likewise: a few huge
//        addresses cost the window as much as a flood of small ones), and
//        the latest navigation held back.
// Out:   whether to report now; the held one once the burst has ended.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yikes {

// Whether going from `from` to `to` stays in the same document: the same
// address but for the fragment, and `to` has one.
bool SameDocument(std::string_view from, std::string_view to);

class TReportGate {
 public:
  // The engine's own limit for history.pushState is 100 in 10 s: the same order.
  static constexpr int Burst = 10;
  static constexpr int64_t RefillMs = 1000;
  static constexpr double ByteBurst = 64 * 1024;
  // A burst ends when none has come for this long.
  static constexpr int64_t QuietMs = 250;

  // A same-document navigation to `url` at `nowMs`: true to report it now;
  // false when it is held (the latest held replaces any earlier one).
  bool Offer(const std::string& url, int64_t nowMs);
  // The held navigation, once the burst has ended by `nowMs`.
  std::optional<std::string> Due(int64_t nowMs);
  bool Holding() const { return Held_.has_value(); }
  // Another document came: nothing held belongs to it.
  void Reset();

 private:
  void Refill(int64_t nowMs);

  double Tokens_ = Burst;
  double Bytes_ = ByteBurst;
  int64_t RefilledMs_ = INT64_MIN;
  int64_t LastOfferMs_ = 0;
  std::optional<std::string> Held_;
};

}  // namespace yikes
