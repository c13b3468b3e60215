#pragma once
// A page's option list (its <select> opened) as the user moves in it: which
// rows may be picked, where the keys move, what typed letters find, where
// the list drops on the screen. The labels are the page's, of any length
// and number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yikes {

// A label is shown cut to this many bytes (some 300 Russian letters): a
// page's huge label costs no more to lay out than a line.
inline constexpr size_t MaxOptionLabelBytes = 600;

// The label as shown: cut between characters at MaxOptionLabelBytes,
// invalid UTF-8 made valid.
std::string ShownOptionLabel(std::string_view label);

enum class TOptionKind : uint8_t {
  Option,
  Disabled,
  // A group's label, heading its options.
  Group,
};

struct TOptionRow {
  // The page's own, uncut; held by the page's menu.
  std::string_view Label;
  TOptionKind Kind = TOptionKind::Option;
  bool InGroup = false;
};

inline bool Pickable(const TOptionRow& row) { return row.Kind == TOptionKind::Option; }

// Where a key moves the highlight from `from` (-1 for none): `by` rows on,
// back when negative, onto the first row that may be picked that way from
// there; else the nearest one short of it; else `from`. A move past either
// end stops there: Home and End are the longest moves.
int MoveInOptions(const std::vector<TOptionRow>& rows, int from, int by);

// Letters typed into an open list find the next row whose label begins
// with them, letter case and leading spaces ignored. Keys that follow
// within TypeAheadPause add to the text; a letter typed again and again
// steps through the rows that begin with it.
class TTypeAhead {
 public:
  static constexpr int64_t TypeAheadPause = 1'000'000;  // microseconds

  // The row that `typed`, at `now` (microseconds), finds from `current`
  // (-1 for none): at or after it for a longer text, after it for one
  // letter, round past the end; -1 when none does.
  int Typed(const std::vector<TOptionRow>& rows, int current, char32_t typed, int64_t now);
  void Reset() { Text_.clear(); }

 private:
  std::u32string Text_;  // folded
  int64_t Last_ = 0;
};

// A rectangle of the screen.
struct TScreenBox {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const TScreenBox&) const = default;
};

// Where a list of `width` by `height` drops from `field`: below it, or above
// it when it does not fit below and there is more room above; as high as
// fits on that side, as wide as fits, moved sideways into `area`.
TScreenBox PlaceDropDown(const TScreenBox& field, int width, int height, const TScreenBox& area);

}  // namespace yikes
