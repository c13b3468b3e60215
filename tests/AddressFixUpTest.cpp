// What the engine is asked to load for a typed text.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>

#include "core/AddressFixUp.h"

namespace yikes::test {
namespace {

TEST(FixUpAddress, Table) {
  // The home folder's address, escaped as any path's: it may hold a blank.
  gchar* homeUri = g_filename_to_uri(g_get_home_dir(), nullptr, nullptr);
  const std::string home = homeUri;
  g_free(homeUri);
  const struct {
    std::string typed, loaded;
  } cases[] = {
      // Nothing to load.
      {"", ""},
      {"   ", ""},
      {" \t\r\n\x01\x1f", ""},
      // A host: "http://" before it, with a port, a login or neither.
      {"example.com", "http://example.com"},
      {"  example.com ", "http://example.com"},
      {"example.com:8080/x", "http://example.com:8080/x"},
      {"localhost:80", "http://localhost:80"},
      {"host:8080?q=1", "http://host:8080?q=1"},
      {"user:pass@host/x", "http://user:pass@host/x"},
      {"user:@host", "http://user:@host"},
      {"пример.рф", "http://пример.рф"},
      {"пример.рф\u00a0", "http://пример.рф\u00a0"},
      // A scheme: as typed, blanks and controls around dropped.
      {"http://a/", "http://a/"},
      {"HTTPS://a/", "HTTPS://a/"},
      {"about:blank", "about:blank"},
      {"mailto:a@b", "mailto:a@b"},
      {"MAILTO:a@b", "MAILTO:a@b"},
      {"http://user:pass@host/", "http://user:pass@host/"},
      {"ftp:x", "ftp:x"},
      {"\x01http://a/\x7f", "http://a/\x7f"},
      {"\thttp://a/ b\n", "http://a/ b"},
      // A local file: its file: address, escaped.
      {"/home/u/a.html", "file:///home/u/a.html"},
      {" /tmp/a b.html ", "file:///tmp/a%20b.html"},
      {"/tmp/я.html", "file:///tmp/%D1%8F.html"},
      {"/", "file:///"},
      {"~/a.html", home + "/a.html"},
      {"~", home},
      // Not a path under the home folder: a host, as before.
      {"~user/a", "http://~user/a"},
  };
  for (const auto& c : cases) EXPECT_EQ(FixUpAddress(c.typed), c.loaded) << c.typed;
}

TEST(IsScriptAddress, Table) {
  const struct {
    const char* address;
    bool script;
  } cases[] = {
      {"javascript:alert(1)", true},
      {"JavaScript:x", true},
      {"java\tscript:x", true},
      {"java\nscript:x", true},
      {"javascript", false},
      {"http://javascript:x/", false},
      {"", false},
      {"vbscript:x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsScriptAddress(c.address), c.script) << c.address;
}

TEST(IsSearchWords, Table) {
  const struct {
    const char* typed;
    bool words;
  } cases[] = {
      // Words: blanks inside, or one word that names no host.
      {"погода в москве", true},
      {"  погода  ", true},
      {"погода", true},
      {"weather", true},
      {"погода/завтра", true},
      {"погода:завтра", true},
      {"define: word", true},
      {"example.com is down", true},
      {"a\tb", true},
      // Addresses: a dot, a port, a scheme, a path, localhost, IPv6.
      {"example.com", false},
      {"пример.рф", false},
      {"127.0.0.1", false},
      {"host:8080", false},
      {"host:8080/x", false},
      {"LOCALHOST", false},
      {"localhost/x", false},
      {"[::1]", false},
      {"[::1]:80/x", false},
      {"http://a/", false},
      {"http://example.com/a b", false},
      {"file:///tmp/a b.html", false},
      {"about:blank", false},
      {"mailto:a@b", false},
      {"user:pass@host.example/x", false},
      {"/tmp/a b.html", false},
      {"~/a b.html", false},
      // Nothing typed is neither.
      {"", false},
      {"   ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSearchWords(c.typed), c.words) << c.typed;
}

}  // namespace
}  // namespace yikes::test
