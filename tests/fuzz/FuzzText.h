#pragma once
// Texts for the fuzz targets: valid UTF-8 always, and likely to meet the
// hard parts of case folding (characters that fold to several, or several
// that fold to one).
#include <fuzzer/FuzzedDataProvider.h>
#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// A broken invariant stops the fuzzer with the input that broke it.
#define CHECK(cond)                                                           \
  do {                                                                        \
    if (!(cond)) {                                                            \
      std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #cond); \
      std::abort();                                                           \
    }                                                                         \
  } while (0)

namespace yikes::fuzz {

// What the core takes for blanks around a text: spaces and control bytes.
inline bool Outside(char c) { return static_cast<unsigned char>(c) <= 0x20; }

inline std::string Trimmed(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && Outside(text[begin])) ++begin;
  while (end > begin && Outside(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

inline std::string Text(FuzzedDataProvider& data, size_t maxPieces = 12) {
  static const char* const pieces[] = {"a",  "A",
                                       "b",  "s",
                                       "S",  "ß",
                                       "ẞ",  "ſ",
                                       "k",  "\u212A" /* Kelvin */,
                                       "i",  "I",
                                       "İ",  "ı",
                                       "σ",  "ς",
                                       "Σ",  "ﬀ",
                                       "ff", "ǅ",
                                       "ǆ",  "Ǆ",
                                       "я",  "Я",
                                       "/",  ":",
                                       ".",  " ",
                                       "%",  "h",
                                       "tt", "p",
                                       "é",  "e\u0301" /* e and a combining accent */,
                                       "😀"};
  std::string text;
  const size_t n = data.ConsumeIntegralInRange<size_t>(0, maxPieces);
  for (size_t i = 0; i < n && data.remaining_bytes() > 0; ++i) {
    if (data.ConsumeBool()) {
      text += pieces[data.ConsumeIntegralInRange<size_t>(0, std::size(pieces) - 1)];
    } else {
      // Anything else, made valid the way the toolkit's entry would hold it.
      const std::string raw = data.ConsumeBytesAsString(data.ConsumeIntegralInRange(1, 4));
      gchar* valid = g_utf8_make_valid(raw.data(), static_cast<gssize>(raw.size()));
      text += valid;
      g_free(valid);
    }
  }
  // make_valid keeps NUL bytes; the entry never holds one.
  std::erase(text, '\0');
  return text;
}

inline long CharCount(const std::string& text) {
  return g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
}

inline bool ValidUtf8(const std::string& text) {
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

}  // namespace yikes::fuzz
