#pragma once
// Searching the web for words typed where an address goes.
#include <string>

namespace yikes {

// The search engine used unless the user names another.
inline constexpr const char* DefaultSearchTemplate = "https://yandex.ru/search/?text=%s";

// The search address template: $YIKES_SEARCH_URL when it is an http or https
// address holding "%s", else DefaultSearchTemplate.
std::string SearchTemplate();

// The template with each "%s" replaced by the words (blanks around them
// dropped, at most 2000 bytes), percent-encoded as UTF-8.
std::string SearchAddress(const std::string& words, const std::string& urlTemplate);

}  // namespace yikes
