#include "core/AutoComplete.h"

#include <glib.h>

#include <algorithm>
#include <optional>

#include "core/CaseFold.h"

namespace yikes {

namespace {

// Byte offset of character `chars` in a valid UTF-8 text, clamped to its end.
size_t ByteOffset(const std::string& text, int chars) {
  if (chars <= 0) return 0;
  const char* p = text.c_str();
  const char* end = p + text.size();
  for (int i = 0; i < chars && p < end; ++i) p = g_utf8_next_char(p);
  return static_cast<size_t>(std::min(p, end) - text.c_str());
}

int CharCount(std::string_view text) {
  return static_cast<int>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
}

std::string Utf8(char32_t c) {
  char buffer[8];
  const gint n = g_unichar_to_utf8(static_cast<gunichar>(c), buffer);
  return std::string(buffer, static_cast<size_t>(n));
}

// Where the part of `entry` that folds to `foldedPrefix` ends, in bytes; none
// when the prefix ends inside the folding of one character.
std::optional<size_t> SplitAfterPrefix(const std::string& entry, std::string_view foldedPrefix) {
  size_t folded = 0;
  const char* begin = entry.c_str();
  const char* p = begin;
  const char* end = begin + entry.size();
  while (folded < foldedPrefix.size() && p < end) {
    const char* next = g_utf8_next_char(p);
    folded += FoldCase(std::string_view(p, static_cast<size_t>(next - p))).size();
    p = next;
  }
  if (folded != foldedPrefix.size()) return std::nullopt;
  return static_cast<size_t>(p - begin);
}

}  // namespace

TCompletion AutoComplete(const TAddressList& list, const TComboState& state, char32_t typed) {
  const size_t cut =
      state.SelLength > 0 ? ByteOffset(state.Text, state.SelStart) : state.Text.size();
  const std::string candidate = state.Text.substr(0, cut) + Utf8(typed);
  const std::string folded = FoldCase(candidate);

  for (const TAddressEntry& entry : list) {
    if (!entry.Folded.starts_with(folded)) continue;
    const std::optional<size_t> split = SplitAfterPrefix(entry.Text, folded);
    if (!split) continue;
    TCompletion result;
    result.Handled = true;
    const std::string rest = entry.Text.substr(*split);
    result.State.Text = candidate + rest;
    result.State.SelStart = CharCount(candidate);
    result.State.SelLength = CharCount(rest);
    result.State.Selected = &entry;
    result.RaiseClick = &entry != state.Selected;
    return result;
  }
  TCompletion typedNormally;
  typedNormally.State = state;
  return typedNormally;
}

TComboState AutoCompleteBackspace(const TComboState& state) {
  TComboState result = state;
  result.Selected = nullptr;
  int from = state.SelStart;
  int count = state.SelLength;
  if (count <= 0) {
    if (state.SelStart <= 0) return result;
    from = state.SelStart - 1;
    count = 1;
  }
  const size_t a = ByteOffset(state.Text, from);
  const size_t b = ByteOffset(state.Text, from + count);
  result.Text.erase(a, b - a);
  result.SelStart = from;
  result.SelLength = 0;
  return result;
}

}  // namespace yikes
