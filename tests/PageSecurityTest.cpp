#include <gtest/gtest.h>

#include "core/PageSecurity.h"

namespace yikes::test {
namespace {

TEST(PageSecurity, Table) {
  const struct {
    const char* uri;
    bool errors;
    TPageSecurity sign;
  } cases[] = {
      {"https://example.com/", false, TPageSecurity::Secure},
      {"HTTPS://example.com/", false, TPageSecurity::Secure},
      {"https://example.com/", true, TPageSecurity::PassedByHand},
      {"http://example.com/", false, TPageSecurity::Plain},
      // Errors are the engine's word on a certificate: plain http has none.
      {"http://example.com/", true, TPageSecurity::Plain},
      // Not a scheme of the network, or no scheme at all.
      {"httpsx://example.com/", false, TPageSecurity::None},
      {"http", false, TPageSecurity::None},
      {"about:blank", false, TPageSecurity::None},
      {"file:///tmp/a.html", false, TPageSecurity::None},
      {"yikes-own:failed", false, TPageSecurity::None},
      {"", false, TPageSecurity::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SecurityOf(c.uri, c.errors), c.sign) << c.uri << " " << c.errors;
}

}  // namespace
}  // namespace yikes::test
