/*
 * Turns locale names into dictionary names and gathers the installed ones without repeats, in the
 * order of the locales. The two defaults come last, judged against what has been chosen by then.
 * An empty name marks a locale that gives no dictionary and is dropped on the way.
 */
#include "core/SpellLanguages.h"

#include <algorithm>
#include <string_view>

namespace yikes {

namespace {

bool Lower(char c) { return c >= 'a' && c <= 'z'; }
bool Upper(char c) { return c >= 'A' && c <= 'Z'; }

// A bare language's main country where its letters are not the language's.
struct TMainCountry {
  std::string_view Language, Country;
};
// Looked up before the rule that repeats the language in capitals: "uk" has to give "uk_UA", not
// "uk_UK".
constexpr TMainCountry MainCountries[] = {
    {"en", "US"}, {"uk", "UA"}, {"be", "BY"}, {"kk", "KZ"}, {"da", "DK"},
    {"cs", "CZ"}, {"el", "GR"}, {"sv", "SE"}, {"he", "IL"}, {"hy", "AM"},
    {"ka", "GE"}, {"sl", "SI"}, {"et", "EE"}, {"nb", "NO"}, {"nn", "NO"},
};

std::string LanguageOf(const std::string& dictionary) {
  return dictionary.substr(0, dictionary.find('_'));
}

}  // namespace

std::string DictionaryOfLocale(const std::string& locale) {
  // The codeset and the modifier say nothing of the words.
  const std::string name = locale.substr(0, locale.find_first_of(".@"));
  const size_t bar = name.find('_');
  const std::string language = name.substr(0, bar);
  // "C" is one letter and "POSIX" five, so both fail here.
  if (language.size() < 2 || language.size() > 3 ||
      !std::all_of(language.begin(), language.end(), Lower))
    return "";
  if (bar != std::string::npos) {
    const std::string country = name.substr(bar + 1);
    if (country.size() != 2 || !std::all_of(country.begin(), country.end(), Upper)) return "";
    return name;
  }
  for (const TMainCountry& row : MainCountries)
    if (row.Language == language) return language + "_" + std::string(row.Country);
  // With no row above, "fr" becomes "fr_FR". The arithmetic needs letters a to z, which the check
  // above ensures.
  std::string country = language;
  for (char& c : country) c = static_cast<char>(c - 'a' + 'A');
  return language + "_" + country;
}

std::vector<std::string> SpellLanguages(const std::vector<std::string>& locales,
                                        const std::function<bool(const std::string&)>& installed) {
  std::vector<std::string> chosen;
  // Looks for repeats after the conversion, so "ru_RU.UTF-8" and "ru" put ru_RU in once.
  const auto add = [&](const std::string& dictionary) {
    if (dictionary.empty() || std::find(chosen.begin(), chosen.end(), dictionary) != chosen.end())
      return;
    if (installed(dictionary)) chosen.push_back(dictionary);
  };
  for (const std::string& locale : locales) add(DictionaryOfLocale(locale));
  for (const char* own : {"ru_RU", "en_US"}) {
    // Compares languages, not whole names: with en_GB chosen, en_US is left out. If en_GB was
    // wanted but not installed, it is not in `chosen` and en_US is still tried.
    const bool spoken = std::any_of(chosen.begin(), chosen.end(), [&](const std::string& d) {
      return LanguageOf(d) == LanguageOf(own);
    });
    if (!spoken) add(own);
  }
  return chosen;
}

}  // namespace yikes
