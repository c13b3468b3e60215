// The title a window a page opened may show: its own site first.
#include <gtest/gtest.h>

#include <string>

#include "core/PageTitle.h"

namespace yikes::test {
namespace {

// Pins down the title of a window opened by a page, made from the page's title and its address.
// The address gives the host in lower case, without user or port and in punycode where it isn't
// ASCII, and it goes first so that a title posing as another site never stands alone. The title
// loses its bidirectional controls and gets U+FFFD for invalid bytes. If what remains is blank or
// just the program's name, the host is shown by itself.
TEST(PageWindowTitle, Table) {
  const std::string site = "http://bank.example/login";
  const struct {
    const char* name;
    std::string title, address, shown;
  } cases[] = {
      {"plain", "Вход в банк", site, "bank.example: Вход в банк"},
      {"another site's address", "https://other.example/login — Yikes!..", site,
       "bank.example: https://other.example/login — Yikes!.."},
      {"the site as the notices name it", "x", "http://user@WWW.Bank.Example:8080/",
       "www.bank.example: x"},
      {"look-alike letters as what the name is", "x", "http://пример.рф/",
       "xn--e1afmkfd.xn--p1ai: x"},
      {"IPv6", "x", "http://[::1]:8080/", "[::1]: x"},
      {"no host to name", "https://bank.example/", "about:blank",
       "Страница: https://bank.example/"},
      {"inner spaces kept", "a  b", site, "bank.example: a  b"},
      {"right-to-left override", "\u202Eelpmaxe.knab", site, "bank.example: elpmaxe.knab"},
      {"every bidirectional control",
       "\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee\u2066f\u2067g\u2068h\u2069i\u200Ej\u200Fk\u061Cl", site,
       "bank.example: abcdefghijkl"},
      {"other format characters stay", "a\u200Db", site, "bank.example: a\u200Db"},
      {"empty", "", site, "bank.example"},
      {"spaces", "  \t ", site, "bank.example"},
      {"only bidirectional controls", "\u202E\u2066\u200F", site, "bank.example"},
      {"invisible", "\u200B\u00A0\u3000", site, "bank.example"},
      {"the program's name", "Yikes!..", site, "bank.example"},
      {"the program's name padded", " \u202DYikes!..\u200B ", site, "bank.example"},
      {"the program's name within", "Yikes!.. news", site, "bank.example: Yikes!.. news"},
      {"no host: the address", "", "about:blank", "about:blank"},
      {"no host, the address cleaned", "", "data:text/html,\u202Ex", "data:text/html,x"},
      {"nothing at all", "", "", "Новое окно"},
      {"invalid text",
       "a\xff"
       "b",
       site, "bank.example: a\uFFFDb"},
  };
  // Without a host the fallbacks go in order: the title behind a generic word, then the cleaned
  // address, then a fixed phrase. An empty title with about:blank shows about:blank; two empty
  // strings show the phrase.
  for (const auto& c : cases) EXPECT_EQ(PageWindowTitle(c.title, c.address), c.shown) << c.name;
}

}  // namespace
}  // namespace yikes::test
