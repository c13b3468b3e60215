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

TEST(HoveredLink, TheSiteComesFirstAndWholeAndOnlyTheRestIsCut) {
  const std::string path(300, 'p');
  // What a cut text shows: its first characters, then "…".
  const auto cut = [](const std::string& text) { return text.substr(0, MaxLinkRestChars) + "…"; };
  const std::string cutPath = cut("/" + path);
  const std::string longHost = std::string(400, 'a') + ".evil.test";
  const std::string mega(2 << 20, 'x');
  const struct {
    const char* name;
    std::string link;
    THoveredLink shown;
  } cases[] = {
      {"plain", "http://127.0.0.1:8080/a", {"127.0.0.1:8080", "/a"}},
      {"https, query and fragment",
       "https://bank.test/login?next=1#top",
       {"bank.test", "/login?next=1#top"}},
      {"no path", "http://bank.test", {"bank.test", ""}},
      {"user-info posing as the site, a long path",
       "http://www.bank.test-secure-login:xxx@evil.test/" + path + "/bank.test/login.html",
       {"evil.test", cutPath}},
      {"the last '@' ends the user-info", "http://a@b@evil.test/x", {"evil.test", "/x"}},
      {"'@' past the host is the path's",
       "http://evil.test/www.bank.test@x",
       {"evil.test", "/www.bank.test@x"}},
      {"a backslash ends the host",
       "http://bank.test\\@evil.test/",
       {"bank.test", "\\@evil.test/"}},
      {"the host in lower case", "HTTP://WWW.Bank.TEST/Path", {"www.bank.test", "/Path"}},
      {"an international name in its ASCII form",
       "http://пример.испытание/",
       {"xn--e1afmkfd.xn--80akhbyknj4f", "/"}},
      {"its ASCII form as it came", "http://xn--80ak6aa92e.com/", {"xn--80ak6aa92e.com", "/"}},
      {"IPv6 with a port", "http://[::1]:8080/x", {"[::1]:8080", "/x"}},
      {"IPv6 alone", "http://[::1]/x", {"[::1]", "/x"}},
      {"another scheme named", "ftp://user:pw@files.test/pub", {"ftp://files.test", "/pub"}},
      {"a host longer than any name: its end",
       "http://" + longHost + "/",
       {std::string("…").append(longHost.substr(longHost.size() - MaxLinkHostChars)), "/"}},
      {"direction overrides and controls dropped",
       "http://bank.test/\u202Egnp.exe\n",
       {"bank.test", "/gnp.exe"}},
      {"no host", "file:///etc/passwd", {"", "file:///etc/passwd"}},
      {"data", "data:text/html,<b>hi</b>", {"", "data:text/html,<b>hi</b>"}},
      {"script", "javascript:alert(1)", {"", "javascript:alert(1)"}},
      {"a long script", "javascript:" + path, {"", cut("javascript:" + path)}},
      {"not a scheme", "not a scheme://u@h/", {"", "not a scheme://u@h/"}},
      {"nothing", "", {"", ""}},
      {"a 2 MB path", "http://evil.test/" + mega, {"evil.test", cut("/" + mega)}},
      {"2 MB of user-info", "http://www.bank.test" + mega + "@evil.test/", {"evil.test", "/"}},
      {"a 2 MB host",
       "http://www.bank.test." + mega + ".evil.test/",
       {std::string("…").append(mega.substr(0, MaxLinkHostChars - 10)).append(".evil.test"), "/"}},
      {"2 MB of data", "data:" + mega, {"", cut("data:" + mega)}},
  };
  for (const auto& c : cases) {
    const THoveredLink shown = HoveredLink(c.link);
    EXPECT_EQ(shown.Site, c.shown.Site) << c.name;
    EXPECT_EQ(shown.Rest, c.shown.Rest) << c.name;
  }
}

TEST(HoveredLink, InvalidTextShowsValidAndBounded) {
  // Stray bytes and NULs show as U+FFFD, each a character of the bound.
  for (char stray : {'\x80', '\0'}) {
    const THoveredLink shown = HoveredLink("http://h.test/" + std::string(2 << 20, stray));
    EXPECT_EQ(shown.Site, "h.test");
    EXPECT_TRUE(
        g_utf8_validate(shown.Rest.data(), static_cast<gssize>(shown.Rest.size()), nullptr));
    EXPECT_EQ(g_utf8_strlen(shown.Rest.data(), static_cast<gssize>(shown.Rest.size())),
              MaxLinkRestChars + 1);
    EXPECT_TRUE(shown.Rest.ends_with("…"));
  }
  const THoveredLink host = HoveredLink(
      "http://a\xff"
      "b.test/");
  EXPECT_TRUE(g_utf8_validate(host.Site.data(), static_cast<gssize>(host.Site.size()), nullptr));
}

}  // namespace
}  // namespace yikes::test
