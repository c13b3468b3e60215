#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/FrameSite.h"

namespace yikes::test {
namespace {

// The public-suffix list's answer for the hosts below.
std::string BaseDomain(const std::string& host) {
  static const std::map<std::string, std::string> known = {
      {"example.com", "example.com"},       {"www.example.com", "example.com"},
      {"login.example.com", "example.com"}, {"example.org", "example.org"},
      {"a.github.io", "a.github.io"},       {"b.github.io", "b.github.io"},
  };
  const auto found = known.find(host);
  return found == known.end() ? "" : found->second;
}

TEST(FrameSite, Table) {
  const struct {
    const char* frame;
    const char* top;
    bool same;
  } cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080", true},
      // The scheme and the port do not count.
      {"http://127.0.0.1:9090", "http://127.0.0.1:8080", true},
      {"https://example.com", "http://example.com:8080", true},
      {"http://[::1]:1", "http://[::1]:2", true},
      {"http://EXAMPLE.com", "http://example.com", true},
      // The registrable domain does.
      {"https://login.example.com", "https://www.example.com", true},
      {"https://example.com", "https://www.example.com", true},
      {"https://example.org", "https://example.com", false},
      // Neighbours under a public suffix are sites of their own.
      {"https://a.github.io", "https://b.github.io", false},
      // Hosts without a registrable domain: only themselves.
      {"http://localhost:8080", "http://127.0.0.1:8080", false},
      {"http://127.0.0.2", "http://127.0.0.1", false},
      {"http://unknown.test", "http://other.test", false},
      // Opaque origins: none is the page's, even when both read "null".
      {"null", "http://127.0.0.1:8080", false},
      {"http://127.0.0.1:8080", "null", false},
      {"null", "null", false},
      {"", "", false},
      // Hostless: by the whole origin.
      {"file://", "file://", true},
      {"file://", "http://127.0.0.1", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SameSite(c.frame, c.top, BaseDomain), c.same) << c.frame << " in " << c.top;
}

}  // namespace
}  // namespace yikes::test
