/*
 * Folds, compares and hashes addresses without regard to letter case, directly for ASCII texts and
 * through GLib for the rest. The two paths must agree, since texts that SameAddress finds equal
 * need equal FoldedHash values.
 */
#include "core/CaseFold.h"

#include <glib.h>

#include <cstdint>

#include "core/GLibHolders.h"

namespace yikes {

namespace {
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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
    for (char& c : folded) c = LowerAscii(c);
    return folded;
  }
  TGString valid;
  const char* data = text.data();
  gssize size = static_cast<gssize>(text.size());
  if (!g_utf8_validate_len(data, text.size(), nullptr)) {
    valid = TGString(g_utf8_make_valid(data, size));
    data = valid.Get();
    // The repaired copy is NUL-terminated and may differ in length from the input, so the old size
    // no longer applies.
    size = -1;
  }
  return TGString(g_utf8_casefold(data, size)).Str();
}

namespace {
// FNV-1a over the folded bytes.
size_t HashBytes(std::string_view folded, bool lower) {
  uint64_t h = 14695981039346656037ull;
  for (char c : folded) {
    h ^= static_cast<unsigned char>(lower ? LowerAscii(c) : c);
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h);
}
}  // namespace

bool SameAddress(std::string_view a, std::string_view b) {
  if (IsAscii(a) && IsAscii(b)) {
    // ASCII folding keeps the length, so unequal sizes settle it here; other folding may not ("ß"
    // becomes "ss").
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
  }
  return FoldCase(a) == FoldCase(b);
}

char32_t FoldChar(char32_t c) {
  // Going through upper case first joins letters that share a capital: ς and σ both give Σ, then
  // σ.
  return g_unichar_tolower(g_unichar_toupper(static_cast<gunichar>(c)));
}

size_t FoldedHash(std::string_view text) {
  if (IsAscii(text)) return HashBytes(text, true);
  return HashBytes(FoldCase(text), false);
}

}  // namespace yikes
