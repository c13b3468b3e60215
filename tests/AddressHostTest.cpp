#include <gtest/gtest.h>

#include <string>

#include "core/AddressHost.h"

namespace yikes::test {
namespace {

TEST(AddressHost, Table) {
  const struct {
    const char* address;
    const char* host;
  } cases[] = {
      {"http://example.com/path", "example.com"},
      {"https://example.com:8443/x", "example.com"},
      // Brackets and port dropped.
      {"http://[::1]:8080/", "::1"},
      {"http://user:pw@host/", "host"},
      // The case as written.
      {"http://EXAMPLE.Com/", "EXAMPLE.Com"},
      {"http://пример.рф/", "xn--e1afmkfd.xn--p1ai"},
      // No host.
      {"file:///x", ""},
      {"about:blank", ""},
      {"blob:https://example.com/uuid", ""},
      // No address.
      {"", ""},
      {"not an address", ""},
      {"example.com", ""},
      {"http://host:99999/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AddressHost(c.address), c.host) << c.address;
}

}  // namespace
}  // namespace yikes::test
