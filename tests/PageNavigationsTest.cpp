/*
 * Checks how a navigation is judged to be the user's or the page's, and when a page that loads
 * over and over is stopped. The tests tell TPageNavigations what has happened, such as a
 * navigation of the user's, a stop, a click or a load given up, then ask Decide for a verdict on
 * the next address. A verdict rests on the calls made before it, so their order matters. Load
 * times are passed in as numbers, so nothing here waits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/PageNavigations.h"

namespace yikes {
namespace {

using V = TPageNavigations::TVerdict;

// UserNavigates takes the address in two forms, and a match with either makes a navigation the
// user's. The fragment is left out of the match, so next#other passes for next#top, but the query
// counts: next?x is the page's own and is dropped.
TEST(PageNavigations, TheUsersNavigationWinsOverThePagesUntilItEnds) {
  const std::string typed = "http://site.test/next";
  const struct {
    const char* name;
    std::function<void(TPageNavigations&)> before;
    const char* address;
    bool redirect;
    V verdict;
  } cases[] = {
      {"nothing of the user's: the page goes", [](auto&) {}, "http://site.test/a", false, V::Go},
      {"the user's, as the engine has it",
       [&](auto& n) { n.UserNavigates(typed, "site.test/next"); }, "http://site.test/next", false,
       V::Users},
      {"the user's, with a fragment",
       [&](auto& n) { n.UserNavigates(typed + "#top", "site.test/next"); },
       "http://site.test/next#other", false, V::Users},
      {"the user's, as asked for", [](auto& n) { n.UserNavigates("", "http://site.test/asked"); },
       "http://site.test/asked", false, V::Users},
      {"the page's, while the user's is on its way",
       [&](auto& n) { n.UserNavigates(typed, typed); }, "http://site.test/loop?1", false, V::Drop},
      {"the page's, to the same place with a query",
       [&](auto& n) { n.UserNavigates(typed, typed); }, "http://site.test/next?x", false, V::Drop},
      {"an empty address is nobody's", [](auto& n) { n.UserNavigates("", ""); }, "", false,
       V::Drop},
      {"a redirect continues what was decided", [&](auto& n) { n.UserNavigates(typed, typed); },
       "http://site.test/moved", true, V::Go},
      {"the user's navigation ended",
       [&](auto& n) {
         n.UserNavigates(typed, typed);
         n.UserNavigationEnded();
       },
       "http://site.test/loop?1", false, V::Go},
      {"the user clicked in the page since",
       [&](auto& n) {
         // The click gives the page its say back, though the user's navigation has not ended.
         n.UserNavigates(typed, typed);
         n.UserAction();
       },
       "http://site.test/link", false, V::Go},
      {"after the user's stop", [](auto& n) { n.UserStops(); }, "http://site.test/loop?1", false,
       V::Drop},
      {"after the user's stop and a click",
       [](auto& n) {
         n.UserStops();
         n.UserAction();
       },
       "http://site.test/link", false, V::Go},
      {"after the user's stop and a navigation of theirs",
       [&](auto& n) {
         // The later call counts: a navigation made after the stop goes ahead as the user's.
         n.UserStops();
         n.UserNavigates(typed, typed);
       },
       "http://site.test/next", false, V::Users},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, since a verdict depends on what earlier calls left behind.
    TPageNavigations navigations;
    c.before(navigations);
    EXPECT_EQ(navigations.Decide(c.address, c.redirect), c.verdict);
  }
}

TEST(PageNavigations, TheUsersNavigationStaysTheirsUntilItEndsAndThePagesStayDropped) {
  TPageNavigations navigations;
  navigations.UserNavigates("http://site.test/next", "site.test/next");
  EXPECT_EQ(navigations.Decide("http://site.test/loop?1", false), V::Drop);
  EXPECT_EQ(navigations.Decide("http://site.test/next", false), V::Users);
  // Decided, but still on its way: the page being left keeps trying.
  EXPECT_EQ(navigations.Decide("http://site.test/loop?2", false), V::Drop);
  // A verdict of Users does not end the navigation; it stays pending, and the page's own stay
  // dropped, until UserNavigationEnded.
  EXPECT_TRUE(navigations.UserNavigationPending());
  navigations.UserNavigationEnded();
  EXPECT_EQ(navigations.Decide("http://site.test/loop?3", false), V::Go);
}

TEST(PageNavigations, APageCuttingIntoTheUsersNavigationIsEndedOnceAndTheUsersMadeAgain) {
  TPageNavigations navigations;
  navigations.UserNavigates("http://site.test/next#top", "site.test/next#top");
  EXPECT_EQ(navigations.Decide("http://site.test/next#top", false), V::Users);
  // Given up by the engine, and the page's own comes: it cut in.
  navigations.Cancelled("http://site.test/other");
  EXPECT_EQ(navigations.Decide("http://site.test/loop?1", false), V::Drop) << "not the user's";
  navigations.Cancelled("http://site.test/next#top");
  EXPECT_EQ(navigations.Decide("http://site.test/loop?2", false), V::DropAndMakeAgain);
  // The address keeps its #top, though matching ignores fragments, so the load made again can go
  // to the same spot.
  EXPECT_EQ(navigations.UserAddress(), "http://site.test/next#top");
  // Made again, in a fresh process: once.
  EXPECT_EQ(navigations.Decide("http://site.test/next#top", false), V::Users);
  navigations.Cancelled("http://site.test/next");
  EXPECT_EQ(navigations.Decide("http://site.test/loop?3", false), V::Drop);
  // Stopped now: the page on screen had been ended.
  EXPECT_TRUE(navigations.UserStops());
  EXPECT_FALSE(navigations.UserStops());
  // A navigation of the user's given up that turned out a file: over.
  navigations.UserNavigates("", "http://site.test/file");
  navigations.Cancelled("http://site.test/file");
  // Without this call the load given up would still look cut into, and the page's next navigation
  // would get DropAndMakeAgain instead of Go.
  navigations.UserNavigationEnded();
  EXPECT_EQ(navigations.Decide("http://site.test/later", false), V::Go);
  EXPECT_FALSE(navigations.UserStops());
}

TEST(PageNavigations, APageLoadingFasterThanAPersonCouldIsStopped) {
  TPageNavigations navigations;
  // Times are in microseconds, so a millisecond is 1000.
  constexpr int64_t Ms = 1000;
  // A page sending itself on now and then, and a short chain of its own
  // redirects, go on.
  int64_t now = 0;
  for (size_t i = 0; i < 3 * TPageNavigations::MaxOwnLoads; ++i, now += 150 * Ms)
    EXPECT_FALSE(navigations.PageLoadStarted(now)) << i;
  // With the last step of the loop this leaves 1150 ms since the last load, so the burst below
  // starts with none of the earlier loads counted against it.
  now += 1000 * Ms;
  for (size_t i = 0; i < TPageNavigations::MaxOwnLoads; ++i, now += 20 * Ms)
    EXPECT_FALSE(navigations.PageLoadStarted(now)) << i;
  // One more within the second: stopped, and counted afresh after.
  EXPECT_TRUE(navigations.PageLoadStarted(now));
  EXPECT_FALSE(navigations.PageLoadStarted(now + 5 * Ms));
  // A loop at a hundred a second is stopped within a tenth of a second.
  int stops = 0;
  // A hundred loads in one second. Eight stops among them mean about one in every twelve loads,
  // which needs the count to start again after each stop and MaxOwnLoads to stay small.
  for (int i = 0; i < 100; ++i, now += 10 * Ms) stops += navigations.PageLoadStarted(now) ? 1 : 0;
  EXPECT_GE(stops, 8);
}

}  // namespace
}  // namespace yikes
