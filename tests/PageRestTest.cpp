// The report of a page rests a moment after the last one, not while a dialog
// is open; a page that sends the user on at once is passed over.
#include <gtest/gtest.h>

#include "core/PageRest.h"

namespace yikes::test {
namespace {

// Checks two small time keepers by handing them made-up microsecond times, so no test here sleeps.
// The settle clock is armed at one moment and asked at another how many milliseconds are left,
// zero meaning that the page rests now. The arrival record is told when a page came and whether
// the user acted on it, then judges whether the page left by itself.
TEST(SettleClock, RestsAMomentAfterTheLastReportUnlessADialogIsOpen) {
  const int64_t s = int64_t{TSettleClock::SettleMs} * 1000;
  const struct {
    const char* name;
    // Both times are in microseconds, the wait in whole milliseconds plus one while time is left:
    // armed at 200'000 and run at s, 200'000 remain, so 200 + 1 = 201.
    int64_t armedAt, ranAt;
    bool dialogOpen;
    uint32_t wait;
  } cases[] = {
      {"due: rests", 0, s, false, 0},
      {"long past: rests", 0, 10 * s, false, 0},
      {"a dialog open: waits a whole moment more", 0, s, true, TSettleClock::SettleMs},
      {"pushed on by a later report: the rest of it", 200'000, s, false, 201},
      {"pushed on, a dialog open: still the rest of it", 200'000, s, true, 201},
      {"under a millisecond left: one more", 0, s - 1, false, 1},
  };
  for (const auto& c : cases) {
    TSettleClock clock;
    clock.Arm(c.armedAt);
    EXPECT_EQ(clock.WaitMs(c.ranAt, c.dialogOpen), c.wait) << c.name;
  }
}

TEST(Arrival, APageThatSendsTheUserOnAtOnceIsPassedOver) {
  // The limit itself is outside: leaving at p - 1 is passed over, at p it is not.
  const int64_t p = TArrival::PassOverUs;
  const struct {
    const char* name;
    bool acted, userLoad, pageShown;
    int64_t leftAt;
    bool passedOver;
  } cases[] = {
      {"at once, by itself", false, false, true, 0, true},
      {"just within", false, false, true, p - 1, true},
      {"after a while", false, false, true, p, false},
      {"the user clicked on it", true, false, true, 0, false},
      {"the user's own navigation", false, true, true, 0, false},
      {"no page was on screen", false, false, false, 0, false},
  };
  for (const auto& c : cases) {
    TArrival arrival;
    arrival.Arrived(1'000'000);
    if (c.acted) arrival.UserAction();
    EXPECT_EQ(arrival.LeftByItself(1'000'000 + c.leftAt, c.userLoad, c.pageShown), c.passedOver)
        << c.name;
  }
}

TEST(Arrival, AnotherPageForgetsTheActionAndNoneCameBefore) {
  TArrival arrival;
  EXPECT_FALSE(arrival.LeftByItself(0, false, true)) << "none came yet";
  arrival.Arrived(0);
  arrival.UserAction();
  arrival.Arrived(10);
  EXPECT_TRUE(arrival.LeftByItself(20, false, true)) << "the click was on the page before";
}

}  // namespace
}  // namespace yikes::test
