/*
 * Backs an open option list: it trims labels for display, moves the highlight by keys or typed
 * letters, and places the list on the screen. Both ways of moving accept only rows that Pickable
 * lets through, and work on the full labels and row indexes. Only the type-ahead keeps state
 * between calls, its text and the time of the last key.
 */
#include "core/OptionChoice.h"

#include <glib.h>

#include <algorithm>

#include "core/CaseFold.h"
#include "core/FileName.h"
#include "core/GLibHolders.h"

namespace yikes {

std::string ShownOptionLabel(std::string_view label) {
  // A huge label is never copied whole.
  if (g_utf8_validate_len(label.data(), label.size(), nullptr))
    return Utf8Prefix(std::string(label.substr(0, MaxOptionLabelBytes + 1)), MaxOptionLabelBytes);
  return Utf8Prefix(
      TGString(g_utf8_make_valid(label.data(), static_cast<gssize>(label.size()))).Str(),
      MaxOptionLabelBytes);
}

int MoveInOptions(const std::vector<TOptionRow>& rows, int from, int by) {
  const int n = static_cast<int>(rows.size());
  if (n == 0) return from;
  const int way = by < 0 ? -1 : 1;
  // The sum is taken in 64 bits, so a huge `by` for Home or End cannot overflow. From row 2 of 10,
  // a move by 100 aims at row 9.
  const int to = static_cast<int>(std::clamp<int64_t>(int64_t{from} + by, 0, n - 1));
  const auto pickable = [&](int i) { return Pickable(rows[static_cast<size_t>(i)]); };
  for (int i = to; i >= 0 && i < n; i += way)
    if (pickable(i)) return i;
  // Nothing lies further on, so the search turns back towards `from` and stops before it. From 5
  // by 3 with rows 8 and 9 disabled, it tries 8, 9, then finds 7.
  for (int i = to - way; i != from && i >= 0 && i < n; i -= way)
    if (pickable(i)) return i;
  return from;
}

namespace {

// Whether the label, past its leading spaces, begins with the folded text.
bool BeginsWith(std::string_view label, std::u32string_view folded) {
  const char* p = label.data();
  const char* const end = p + label.size();
  bool leading = true;
  size_t matched = 0;
  while (matched < folded.size()) {
    if (p == end) return false;
    const gunichar c = g_utf8_get_char_validated(p, end - p);
    // The two values mark an invalid and a cut-off character. The test comes before the step to
    // the next character, which relies on a valid one here.
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return false;
    p = g_utf8_next_char(p);
    if (leading && g_unichar_isspace(c)) continue;
    leading = false;
    if (FoldChar(c) != folded[matched++]) return false;
  }
  return true;
}

}  // namespace

int TTypeAhead::Typed(const std::vector<TOptionRow>& rows, int current, char32_t typed,
                      int64_t now) {
  // The text is cleared before the new letter joins it, so it is never empty below and front() is
  // valid.
  if (now - Last_ > TypeAheadPause) Text_.clear();
  Last_ = now;
  Text_ += FoldChar(typed);
  // One letter again and again steps through the rows that begin with it.
  const bool stepping =
      std::all_of(Text_.begin(), Text_.end(), [this](char32_t c) { return c == Text_.front(); });
  // "aaa" looks for "a" alone, while "ab" must match in full.
  const std::u32string_view wanted =
      stepping ? std::u32string_view(Text_).substr(0, 1) : std::u32string_view(Text_);
  const int n = static_cast<int>(rows.size());
  // A longer text starts at the current row, so the highlight stays put while that row still
  // matches. The inner max keeps the bounds in order for an empty list, which then yields -1.
  const int start = std::clamp(stepping ? current + 1 : current, 0, std::max(n - 1, 0));
  for (int k = 0; k < n; ++k) {
    const TOptionRow& row = rows[static_cast<size_t>((start + k) % n)];
    if (Pickable(row) && BeginsWith(row.Label, wanted)) return (start + k) % n;
  }
  return -1;
}

TScreenBox PlaceDropDown(const TScreenBox& field, int width, int height, const TScreenBox& area) {
  const int bottom = area.Y + area.Height;
  // The field's edges as far as they are on the screen.
  const int fieldTop = std::clamp(field.Y, area.Y, bottom);
  const int fieldBottom = std::clamp(field.Y + field.Height, area.Y, bottom);
  const int below = bottom - fieldBottom, above = fieldTop - area.Y;
  TScreenBox box;
  box.Width = std::clamp(width, 0, std::max(area.Width, 0));
  // The min pulls the list left until its right edge fits; the outer max then keeps its left edge
  // inside the area.
  box.X = std::max(area.X, std::min(field.X, area.X + area.Width - box.Width));
  // On a screen 1000 high with the field at 700 to 720, a list of 400 does not fit in the 280
  // below, so it goes above, from 300 to 700. Equal room favours below.
  if (height <= below || below >= above) {
    box.Height = std::clamp(height, 0, below);
    box.Y = fieldBottom;
  } else {
    box.Height = std::clamp(height, 0, above);
    box.Y = fieldTop - box.Height;
  }
  return box;
}

}  // namespace yikes
