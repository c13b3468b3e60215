#include "core/FileName.h"

#include <glib.h>

#include "core/GLibHolders.h"

namespace yikes {

namespace {

// Longest file name most Linux file systems take, in bytes.
constexpr size_t MaxNameBytes = 255;
// An extension longer than this is not kept apart when a name is shortened.
constexpr size_t MaxKeptExtension = 16;

// Characters that make a name lie about itself or break a terminal: controls,
// and invisible format characters such as the right-to-left override.
bool Unwanted(gunichar c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_CONTROL:
    case G_UNICODE_FORMAT:
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string Utf8Prefix(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

std::string SafeFileName(const std::string& suggested) {
  std::string text =
      TGString(g_utf8_make_valid(suggested.data(), static_cast<gssize>(suggested.size()))).Str();
  // Either separator: a name made on another system may carry both.
  if (const size_t slash = text.find_last_of("/\\"); slash != std::string::npos)
    text.erase(0, slash + 1);
  std::string name;
  for (const char* p = text.c_str(); *p != '\0'; p = g_utf8_next_char(p))
    if (!Unwanted(g_utf8_get_char(p))) name.append(p, static_cast<size_t>(g_utf8_next_char(p) - p));
  // No hidden files and no "..": leading dots go, as do blanks around.
  const size_t first = name.find_first_not_of(". ");
  if (first == std::string::npos) return "download";
  name.erase(0, first);
  name.erase(name.find_last_not_of(". ") + 1);
  if (name.size() <= MaxNameBytes) return name;
  const size_t dot = name.rfind('.');
  const std::string extension =
      dot != std::string::npos && name.size() - dot <= MaxKeptExtension ? name.substr(dot) : "";
  return Utf8Prefix(name.substr(0, name.size() - extension.size()),
                    MaxNameBytes - extension.size()) +
         extension;
}

}  // namespace yikes
