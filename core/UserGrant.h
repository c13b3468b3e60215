#pragma once
// What a user's action allows a page once: a download or a print after a
// click, key press or typed address. A click or key press allows it for a
// moment only; a typed address (downloads only) until what it loads turns
// out to be a page. Used once.
//
// In:    Grant on the user's action, PageShown once the load shows a page.
// State: the grant and until when it holds.
// Out:   Take: whether the page may have it now (and then it is used up).
#include <cstdint>

namespace yikes {

class TUserGrant {
 public:
  // How long a click or key press allows a download.
  static constexpr int64_t MomentUs = 1'000'000;

  // A click or key press in the page at `nowUs`.
  void GrantMoment(int64_t nowUs) {
    Typed_ = false;
    UntilUs_ = nowUs + MomentUs;
  }
  // An address the user typed: may be a file, until it turns out a page.
  void GrantUntilPage() { Typed_ = true; }
  // The load shows a page: a typed address has used its grant.
  void PageShown() { Typed_ = false; }
  // Whether it holds at `nowUs`; used up either way.
  bool Take(int64_t nowUs) {
    const bool held = Typed_ || nowUs < UntilUs_;
    Typed_ = false;
    UntilUs_ = INT64_MIN;
    return held;
  }

 private:
  bool Typed_ = false;
  int64_t UntilUs_ = INT64_MIN;
};

}  // namespace yikes
