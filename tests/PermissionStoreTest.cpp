// A site's permission is kept for the run as the user last answered it, for
// that host and that permission only.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/PermissionRule.h"
#include "core/PermissionStore.h"

namespace yikes::test {
namespace {

// Checks the in-memory store of the user's answers, filed by site and permission. Each test fills
// a fresh store through Remember and then reads it in one of three ways: one answer, whether the
// site has a refusal standing, or all sites' answers to a permission. A later answer replaces the
// earlier one for the same pair, so the order of the Remember calls decides what is read. The
// store takes the site as text, a bare host in one test and a full key in the others.
struct Given {
  std::string host, permission;
  bool allowed;
};

TEST(PermissionStore, KeepsTheLastAnswerForTheHostAndPermissionOnly) {
  const struct {
    const char* name;
    std::vector<Given> answered;
    std::string host, permission;
    // Expecting no value differs from expecting false: the first leaves the user to be asked, the
    // second is a refusal that holds.
    std::optional<bool> expect;
  } cases[] = {
      {"nothing answered: ask", {}, "a.example", "geolocation", std::nullopt},
      {"allowed", {{"a.example", "geolocation", true}}, "a.example", "geolocation", true},
      {"denied", {{"a.example", "geolocation", false}}, "a.example", "geolocation", false},
      {"the last answer holds",
       {{"a.example", "geolocation", true}, {"a.example", "geolocation", false}},
       "a.example",
       "geolocation",
       false},
      {"another permission of the host: ask",
       {{"a.example", "geolocation", true}},
       "a.example",
       "notifications",
       std::nullopt},
      {"another host: ask", {{"a.example", "camera", true}}, "b.example", "camera", std::nullopt},
      {"a subdomain is another site",
       {{"example.com", "camera", true}},
       "www.example.com",
       "camera",
       std::nullopt},
      {"nor the parent of one",
       {{"www.example.com", "camera", true}},
       "example.com",
       "camera",
       std::nullopt},
      {"hosts match case aside", {{"A.Example", "camera", false}}, "a.EXAMPLE", "camera", false},
      {"no host: never kept", {{"", "camera", true}}, "", "camera", std::nullopt},
      {"an answer for no host holds for none",
       {{"", "camera", true}},
       "a.example",
       "camera",
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPermissionStore store;
    // Answers go in as listed, which the case with an allowance followed by a refusal relies on to
    // end as refused.
    for (const Given& g : c.answered) store.Remember(g.host, g.permission, g.allowed);
    EXPECT_EQ(store.Answer(c.host, c.permission), c.expect);
  }
}

TEST(PermissionStore, ASiteIsRefusedOnceAnyOfItsAsksIs) {
  TPermissionStore store;
  const std::string site = PermissionSiteKey("http", "127.0.0.1", 4321);
  store.Remember(site, "notifications", true);
  EXPECT_FALSE(store.Refused(site));
  // One refusal marks the whole site, though its notifications stay allowed.
  store.Remember(site, "geolocation", false);
  EXPECT_TRUE(store.Refused(site));
  EXPECT_TRUE(store.Refused("HTTP://127.0.0.1:4321"));
  // Another port, another scheme, a host sharing its start: not refused.
  EXPECT_FALSE(store.Refused(PermissionSiteKey("http", "127.0.0.1", 4322)));
  EXPECT_FALSE(store.Refused(PermissionSiteKey("https", "127.0.0.1", 4321)));
  // This is the site's key cut short, 43 for 4321, so a match by prefix would wrongly report a
  // refusal.
  EXPECT_FALSE(store.Refused("http://127.0.0.1:43"));
  EXPECT_FALSE(store.Refused(""));
  // Allowed again later: no longer refused.
  store.Remember(site, "geolocation", true);
  // Refusal follows from the answers now held and isn't a lasting mark: replacing the only false
  // one clears it.
  EXPECT_FALSE(store.Refused(site));
}

TEST(PermissionStore, EverySitesLastAnswerToOnePermission) {
  TPermissionStore store;
  store.Remember("http://a.example", "notifications", false);
  // The same site in other letter case replaces the answer above instead of adding a second entry,
  // so the list below has it once, in lower case and allowed.
  store.Remember("HTTP://A.example", "notifications", true);
  store.Remember("https://b.example:8443", "notifications", false);
  store.Remember("http://c.example", "geolocation", true);
  store.Remember("", "notifications", true);
  using Answers = std::vector<std::pair<std::string, bool>>;
  // The vectors are compared element by element, so the order of sites counts as well. The answer
  // given for the empty host must not appear.
  EXPECT_EQ(store.Answers("notifications"),
            (Answers{{"http://a.example", true}, {"https://b.example:8443", false}}));
  EXPECT_EQ(store.Answers("geolocation"), (Answers{{"http://c.example", true}}));
  EXPECT_TRUE(store.Answers("camera").empty());
}

}  // namespace
}  // namespace yikes::test
