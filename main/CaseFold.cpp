/*
 * Turns an address into a key that is equal for spellings differing only in letter case, with a
 * byte loop for ASCII and GLib's Unicode folding for the rest.
 */
#include "main/CaseFold.h"

#include <glib.h>

#include <memory>

namespace yikes {

namespace {
struct GFreeDeleter {
  void operator()(gchar* p) const { g_free(p); }
};
using GString = std::unique_ptr<gchar, GFreeDeleter>;

bool IsAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}
}  // namespace

std::string FoldCase(std::string_view text) {
  // Addresses are nearly always ASCII: fold those without allocating in GLib.
  if (IsAscii(text)) {
    std::string folded(text);
    for (char& c : folded)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
  }
  GString valid;
  const char* data = text.data();
  gssize size = static_cast<gssize>(text.size());
  // Casefolding needs valid UTF-8. The repaired copy ends in a NUL and may differ in length, so -1
  // replaces the old size.
  if (!g_utf8_validate_len(data, text.size(), nullptr)) {
    valid.reset(g_utf8_make_valid(data, size));
    data = valid.get();
    size = -1;
  }
  GString folded(g_utf8_casefold(data, size));
  return std::string(folded.get());
}

bool SameAddress(std::string_view a, std::string_view b) { return FoldCase(a) == FoldCase(b); }

}  // namespace yikes
