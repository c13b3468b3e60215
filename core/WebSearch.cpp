#include "core/WebSearch.h"

#include <glib.h>

#include "core/FileName.h"
#include "core/GLibHolders.h"

namespace yikes {

std::string SearchTemplate() {
  const char* set = g_getenv("YIKES_SEARCH_URL");
  if (set == nullptr) return DefaultSearchTemplate;
  const std::string value = set;
  // Anything else would make the page's link a script or a file to open.
  const bool web =
      g_ascii_strncasecmp(set, "http://", 7) == 0 || g_ascii_strncasecmp(set, "https://", 8) == 0;
  if (!web || value.find("%s") == std::string::npos || !g_utf8_validate(set, -1, nullptr))
    return DefaultSearchTemplate;
  return value;
}

std::string SearchAddress(const std::string& words, const std::string& urlTemplate) {
  // A pasted megabyte is no query; the start of it is as good.
  constexpr size_t MaxWords = 2000;
  const auto outside = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  size_t begin = 0, end = words.size();
  while (begin < end && outside(words[begin])) ++begin;
  while (end > begin && outside(words[end - 1])) --end;
  const std::string kept = Utf8Prefix(words.substr(begin, end - begin), MaxWords);
  const std::string query = TGString(g_uri_escape_string(kept.c_str(), nullptr, FALSE)).Str();
  std::string address = urlTemplate;
  for (size_t at = address.find("%s"); at != std::string::npos;
       at = address.find("%s", at + query.size()))
    address.replace(at, 2, query);
  return address;
}

}  // namespace yikes
