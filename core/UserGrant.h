#pragma once
// What a user's action allows a page once: a print after a click or key
// press, for a moment only (TUserGrant); a link to another program or a file
// chooser, which the engine itself allows only on the user's gesture, until
// the next action (TActionGrant). Used once.
//
// In:    Grant on the user's action.
// State: the grant and until when it holds.
// Out:   Take: whether the page may have it now (and then it is used up).
#include <cstdint>
#include <utility>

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

// A click or key press not yet spent.
class TActionGrant {
 public:
  // Sets, never adds: presses the page did not use buy nothing later.
  void Grant() { Held_ = true; }
  // Whether it holds; used up either way.
  bool Take() { return std::exchange(Held_, false); }

 private:
  bool Held_ = false;
};

}  // namespace yikes
