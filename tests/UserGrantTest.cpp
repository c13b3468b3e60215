// A user's action allows a page one download, for a moment or until a page shows.
#include <gtest/gtest.h>

#include "core/UserGrant.h"

namespace yikes::test {
namespace {

TEST(UserGrant, AMomentAfterAClickOnlyAndOnce) {
  const int64_t m = TUserGrant::MomentUs;
  const struct {
    const char* name;
    int64_t takenAt;
    bool held;
  } cases[] = {
      {"at once", 0, true},
      {"just within", m - 1, true},
      {"a moment later", m, false},
      {"twenty seconds later", 20 * m, false},
  };
  for (const auto& c : cases) {
    TUserGrant grant;
    EXPECT_FALSE(grant.Take(0)) << "nothing granted";
    grant.GrantMoment(0);
    EXPECT_EQ(grant.Take(c.takenAt), c.held) << c.name;
    EXPECT_FALSE(grant.Take(c.takenAt)) << c.name << ": used up";
  }
}

TEST(UserGrant, ATypedAddressHoldsUntilAPageShows) {
  TUserGrant grant;
  grant.GrantUntilPage();
  // A slow server: the file comes long after.
  EXPECT_TRUE(grant.Take(100 * TUserGrant::MomentUs));
  grant.GrantUntilPage();
  grant.PageShown();
  // The page then sends a file of its own: refused.
  EXPECT_FALSE(grant.Take(0));
  // A click on the page grants a moment again.
  grant.GrantMoment(5);
  EXPECT_TRUE(grant.Take(6));
}

}  // namespace
}  // namespace yikes::test
