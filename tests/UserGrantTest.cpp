// A user's action allows a page one print, for a moment; one program link or
// file chooser, until spent.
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

TEST(UserGrant, AnActionHoldsUntilSpentAndClicksDoNotAddUp) {
  TActionGrant grant;
  EXPECT_FALSE(grant.Take()) << "nothing granted";
  grant.Grant();
  grant.Grant();
  EXPECT_TRUE(grant.Take());
  EXPECT_FALSE(grant.Take()) << "two clicks, one use";
}

}  // namespace
}  // namespace yikes::test
