#pragma once
// Address comparison key: whole strings compared after Unicode case folding,
// nothing else normalised (no trimming, unescaping or trailing-slash folding).
#include <string>
#include <string_view>

namespace yikes {

// The case-folded form of a UTF-8 text. Invalid UTF-8 is made valid first so
// that any byte string gets a stable key.
std::string FoldCase(std::string_view text);

// True when the two texts are equal with letter case ignored.
bool SameAddress(std::string_view a, std::string_view b);

// One character with letter case ignored, for comparing single characters
// (a menu caption's first letter); texts go through FoldCase.
char32_t FoldChar(char32_t c);

// A hash of the folded form, made without building it for ASCII texts, so
// that an index can key on the text it keeps instead of a folded copy.
size_t FoldedHash(std::string_view text);

}  // namespace yikes
