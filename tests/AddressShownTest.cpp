// What of an address the window keeps and shows.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>

#include "core/AddressShown.h"

namespace yikes::test {
namespace {

TEST(WithoutUserInfo, Table) {
  const struct {
    const char *address, *shown;
  } cases[] = {
      {"http://www.bank.example:login@evil.example/", "http://evil.example/"},
      {"https://user:pw@host:8080/a?b#c", "https://host:8080/a?b#c"},
      // The last '@' ends the user-info: the host is what follows it.
      {"http://a@b@host/", "http://host/"},
      // An '@' past the authority is the path's, query's or fragment's.
      {"http://host/a@b", "http://host/a@b"},
      {"http://host?x=a@b", "http://host?x=a@b"},
      {"http://host#a@b", "http://host#a@b"},
      {"http://host\\@evil/", "http://host\\@evil/"},
      {"http://host/", "http://host/"},
      {"mailto:a@b.example", "mailto:a@b.example"},
      {"not a scheme://u@h/", "not a scheme://u@h/"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutUserInfo(c.address), c.shown) << c.address;
}

TEST(KeptAddress, LongAddressesAreCutVisiblyOnWholeCharacters) {
  const std::string fits = "http://h/#" + std::string(MaxAddressBytes - 10, 'a');
  EXPECT_EQ(KeptAddress(fits), fits);
  // Two-byte letters across the limit: never half of one.
  const std::string cyrillic = "http://h/#" + [] {
    std::string s;
    for (size_t i = 0; i < MaxAddressBytes; ++i) s += "ж";
    return s;
  }();
  const std::string kept = KeptAddress(cyrillic);
  ASSERT_TRUE(kept.ends_with("…"));
  const std::string body = kept.substr(0, kept.size() - std::string("…").size());
  EXPECT_LE(body.size(), MaxAddressBytes);
  EXPECT_TRUE(cyrillic.starts_with(body));
  EXPECT_TRUE(g_utf8_validate(kept.data(), static_cast<gssize>(kept.size()), nullptr));
  EXPECT_EQ(KeptAddress(std::string(1 << 20, 'x')).size(), MaxAddressBytes + 3);
}

}  // namespace
}  // namespace yikes::test
