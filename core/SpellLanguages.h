#pragma once
// Which dictionaries the engine checks typed text against: the user's
// languages first, as the environment names them, then Russian and English,
// the languages of the program's own users, each only with its dictionary.
#include <functional>
#include <string>
#include <vector>

namespace yikes {

// The dictionary name of a locale name as g_get_language_names() gives
// them: "ru_RU.UTF-8" → "ru_RU", "en_GB@euro" → "en_GB"; a bare language
// takes its main country ("ru" → "ru_RU", "en" → "en_US"); "" for the C
// locale and what is not a language.
std::string DictionaryOfLocale(const std::string& locale);

// The dictionaries for `locales` (the user's, most wanted first) that
// `installed` has, each once, then ru_RU and en_US when installed and no
// dictionary of their language is already in.
std::vector<std::string> SpellLanguages(const std::vector<std::string>& locales,
                                        const std::function<bool(const std::string&)>& installed);

}  // namespace yikes
