// The search address for words typed where an address goes.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>

#include "core/WebSearch.h"

namespace yikes::test {
namespace {

TEST(SearchAddress, WordsArePercentEncodedIntoEachPlace) {
  const struct {
    std::string words, urlTemplate, address;
  } cases[] = {
      {"погода в москве", "https://s.example/?q=%s",
       "https://s.example/?q=%D0%BF%D0%BE%D0%B3%D0%BE%D0%B4%D0%B0%20%D0%B2%20%D0%BC%D0%BE%D1%81%D0%"
       "BA%D0%B2%D0%B5"},
      {"  a b \t", "https://s.example/?q=%s", "https://s.example/?q=a%20b"},
      // What would end the query or start another field stays inside it.
      {"a&b=c#d?e/f+g%h\"<>'", "https://s.example/?q=%s&x=1",
       "https://s.example/?q=a%26b%3Dc%23d%3Fe%2Ff%2Bg%25h%22%3C%3E%27&x=1"},
      {"%s", "https://s.example/?q=%s", "https://s.example/?q=%25s"},
      {"x", "https://s.example/%s?q=%s", "https://s.example/x?q=x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SearchAddress(c.words, c.urlTemplate), c.address) << c.words;
  // A pasted megabyte: its start, cut between characters.
  const std::string query = SearchAddress(std::string(600000, 'a') + " б", "%s");
  EXPECT_EQ(query, std::string(2000, 'a'));
}

TEST(SearchTemplate, TheSettingWhenItIsAWebAddressForTheWords) {
  const struct {
    const char* set;  // null: not set
    const char* used;
  } cases[] = {
      {nullptr, DefaultSearchTemplate},
      {"https://s.example/?q=%s", "https://s.example/?q=%s"},
      {"HTTP://s.example/search?text=%s&lr=1", "HTTP://s.example/search?text=%s&lr=1"},
      // No place for the words, or not a web address: the default.
      {"https://s.example/", DefaultSearchTemplate},
      {"javascript:alert('%s')", DefaultSearchTemplate},
      {"file:///etc/%s", DefaultSearchTemplate},
      {"", DefaultSearchTemplate},
  };
  for (const auto& c : cases) {
    if (c.set)
      g_setenv("YIKES_SEARCH_URL", c.set, TRUE);
    else
      g_unsetenv("YIKES_SEARCH_URL");
    EXPECT_EQ(SearchTemplate(), c.used) << (c.set ? c.set : "(not set)");
  }
  g_unsetenv("YIKES_SEARCH_URL");
}

}  // namespace
}  // namespace yikes::test
