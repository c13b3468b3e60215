#pragma once
// Which navigations a page may start by itself. The user's own navigation
// (an address typed or picked, Refresh, Back, Forward) and the user's Stop
// win over the page: while the user's navigation is on its way, or after the
// user stopped the page, a navigation the page starts (from its leave-page
// handlers, its timers) is dropped, until
// the user's navigation has ended or the user acts in the page again. A page
// whose own loads come faster than a person could follow is to be stopped.
//
// In:    the user's navigations, stops and actions in the page; the
//        navigations decided (any frame's: the engine does not tell); the
//        page's own loads of the main frame begun; the user's navigation
//        ended (committed, failed, finished, stayed).
// State: the user's navigation on its way (its address, as the engine has
//        it and as asked for); whether the user stopped the page; when the
//        page's own last loads began.
// Out:   a navigation's verdict: the user's, the page's to go, or dropped;
//        whether to stop the page.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace yikes {

class TPageNavigations {
 public:
  // More loads of its own than this within LoadWindowUs stop the page.
  static constexpr size_t MaxOwnLoads = 10;
  static constexpr int64_t LoadWindowUs = 1'000'000;

  enum class TVerdict {
    Users,             // the user's own
    Go,                // the page's, to go
    Drop,              // the page's, dropped
    DropAndMakeAgain,  // the page's, which cut into the user's navigation:
                       // dropped, the page ended and the user's made again
  };

  // The user navigates to `address`, as the engine has it (`engine`) and as
  // asked for (`asked`); either may be empty.
  void UserNavigates(std::string_view engine, std::string_view asked);
  // The user stopped the page: its own navigations are dropped until the
  // user acts in it or navigates. True when the page had been ended on the
  // way (DropAndMakeAgain): nothing of it is left to show.
  bool UserStops();
  // A click or key press in the page: what it starts is the user's.
  void UserAction();
  // The user's navigation is over: its page came, failed, turned out a file
  // to save, or the user stayed where they were.
  void UserNavigationEnded() { Pending_ = false; }
  bool UserNavigationPending() const { return Pending_; }

  // The engine gave up the navigation to `address` without the user asking
  // (cancelled, or interrupted): when that was the user's, a navigation of
  // the page being left may have cut into it; the user's stays on its way.
  void Cancelled(std::string_view address);
  // What the user's navigation is made again with: the address as the
  // engine had it, else as asked for.
  const std::string& UserAddress() const { return Again_; }

  // A navigation to `address` decided; `redirect`: it continues one decided.
  TVerdict Decide(std::string_view address, bool redirect);
  // A load of the main frame that the user did not start began at `nowUs`:
  // true when the page is to be stopped.
  bool PageLoadStarted(int64_t nowUs);

 private:
  bool IsUsers(std::string_view address) const;

  bool Pending_ = false;
  bool Stopped_ = false;
  bool Cut_ = false;            // the user's navigation was given up by the engine
  bool MadeAgain_ = false;      // and made again once
  std::string Engine_, Asked_;  // without their fragments
  std::string Again_;
  std::deque<int64_t> OwnLoadsUs_;
};

}  // namespace yikes
