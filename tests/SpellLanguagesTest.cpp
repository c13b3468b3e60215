// Which dictionaries typed text is checked against.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/SpellLanguages.h"

namespace yikes::test {
namespace {

// A bare language gets one fixed country ("en" becomes en_US, "uk" becomes uk_UA), and the
// encoding or "@" suffix is cut off. Anything not shaped like a two-letter language with an
// optional two-letter upper-case country gives an empty string: "en_gb" and "en_USA" fail on the
// country, "english" on the language.
TEST(SpellLanguages, DictionaryOfALocale) {
  const struct {
    const char *locale, *dictionary;
  } cases[] = {
      {"ru_RU.UTF-8", "ru_RU"},
      {"ru_RU", "ru_RU"},
      {"ru.UTF-8", "ru_RU"},
      {"ru", "ru_RU"},
      {"en", "en_US"},
      {"en_GB.UTF-8", "en_GB"},
      {"de_AT@euro", "de_AT"},
      {"de", "de_DE"},
      {"uk", "uk_UA"},
      {"sr_RS@latin", "sr_RS"},
      {"C", ""},
      {"C.UTF-8", ""},
      {"POSIX", ""},
      {"", ""},
      {"english", ""},
      {"en_gb", ""},
      {"../../etc/passwd", ""},
      {"en_USA", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DictionaryOfLocale(c.locale), c.dictionary) << c.locale;
}

// The order is the user's locales first, then ru_RU and en_US where not already chosen; a
// dictionary that is not installed is left out.
TEST(SpellLanguages, TheUsersFirstThenRussianAndEnglishEachOnceWhenInstalled) {
  // As g_get_language_names() gives them for the environment named.
  const std::vector<std::string> russian = {"ru_RU.UTF-8", "ru_RU", "ru.UTF-8", "ru", "C"};
  const std::vector<std::string> german = {"de_DE.UTF-8", "de_DE", "de.UTF-8", "de", "C"};
  const std::vector<std::string> british = {"en_GB.UTF-8", "en_GB", "en.UTF-8", "en", "C"};
  const std::vector<std::string> languageVariable = {"uk", "en", "C"};  // LANGUAGE=uk:en
  const std::set<std::string> debian = {"ru_RU", "en_US"};
  const std::set<std::string> more = {"ru_RU", "en_US", "de_DE", "en_GB", "uk_UA"};
  // For the British user without en_GB, the later locale "en" still yields en_US, so English stays
  // ahead of Russian. With en_GB installed both English dictionaries come first.
  const struct {
    const char* name;
    std::vector<std::string> locales;
    std::set<std::string> installed;
    std::vector<std::string> chosen;
  } cases[] = {
      {"Russian user", russian, debian, {"ru_RU", "en_US"}},
      {"C locale", {"C"}, debian, {"ru_RU", "en_US"}},
      {"no environment", {}, debian, {"ru_RU", "en_US"}},
      {"German user with German", german, more, {"de_DE", "ru_RU", "en_US"}},
      {"German user without German", german, debian, {"ru_RU", "en_US"}},
      {"British user", british, more, {"en_GB", "en_US", "ru_RU"}},
      {"British user without British", british, debian, {"en_US", "ru_RU"}},
      {"languages in order", languageVariable, more, {"uk_UA", "en_US", "ru_RU"}},
      {"no Russian installed", russian, {"en_US"}, {"en_US"}},
      {"nothing installed", german, {}, {}},
  };
  for (const auto& c : cases) {
    // Stands in for the machine's dictionaries, so the outcome does not depend on what is
    // installed there.
    const auto installed = [&](const std::string& d) { return c.installed.count(d) > 0; };
    EXPECT_EQ(SpellLanguages(c.locales, installed), c.chosen) << c.name;
  }
}

}  // namespace
}  // namespace yikes::test
