#pragma once
// What a user's action allows a page once: a print after a click or key
// press, for a moment only. Used once.
//
// In:    Grant on the user's action.
// State: the grant and until when it holds.
// Out:   Take: whether the page may have it now (and then it is used up).
#include <cstdint>

namespace yikes {

class TUserGrant {
 public:
  // How long a click or key press allows it.
  static constexpr int64_t MomentUs = 1'000'000;

  // A click or key press in the page at `nowUs`.
  void GrantMoment(int64_t nowUs) { UntilUs_ = nowUs + MomentUs; }
  // Whether it holds at `nowUs`; used up either way.
  bool Take(int64_t nowUs) {
    const bool held = nowUs < UntilUs_;
    UntilUs_ = INT64_MIN;
    return held;
  }

 private:
  int64_t UntilUs_ = INT64_MIN;
};

}  // namespace yikes
