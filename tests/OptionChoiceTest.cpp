// A page's option list as the user moves in it: keys, typed letters, where
// it drops, how much of a label shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/OptionChoice.h"

namespace yikes::test {
namespace {

using enum TOptionKind;

const std::vector<TOptionRow> Rows = {
    {"Фрукты", Group, false},      // 0
    {"Яблоко", Option, true},      // 1
    {"Апельсин", Disabled, true},  // 2
    {"Финик", Option, true},       // 3
    {"Овощи", Group, false},       // 4
    {"  фасоль", Option, true},    // 5
    {"Морковь", Option, true},     // 6
    {"Apple", Option, false},      // 7
    {"apricot", Option, false},    // 8
    {"Banana", Disabled, false},   // 9
};

TEST(OptionChoice, KeysMoveOverGroupLabelsAndDisabledOptionsAndStopAtTheEnds) {
  const struct {
    int from, by, to;
  } cases[] = {
      {1, 1, 3},      // past a disabled option
      {3, 1, 5},      // past a group's label
      {1, -1, 1},     // only a label above: stays
      {8, 1, 8},      // only a disabled option below: stays
      {-1, 1, 1},     // none highlighted: the first
      {-1, -1, 1},    //
      {1, 1000, 8},   // End
      {8, -1000, 1},  // Home
      {1, 5, 6},      // Page Down
      {1, 3, 5},      // a page down to a label: the row after it
      {6, 5, 8},      // a page past the end onto a disabled row: the last pickable
      {8, -4, 3},     // a page up to a label: the row above it
      {3, -2147483647, 1}, {3, 2147483647, 8},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MoveInOptions(Rows, c.from, c.by), c.to) << c.from << " by " << c.by;
  EXPECT_EQ(MoveInOptions({}, -1, 1), -1);
  EXPECT_EQ(MoveInOptions({{"a", Disabled}, {"b", Group}}, -1, 1), -1);
}

TEST(OptionChoice, TypedLettersFindTheNextLabelThatBeginsWithThemInAnyCase) {
  TTypeAhead find;
  const int64_t second = TTypeAhead::TypeAheadPause;
  const struct {
    char32_t typed;
    int64_t at;
    int current, found;
  } steps[] = {
      {U'ф', 0, 1, 3},                // not the group's label; after the current row
      {U'ф', second / 2, 3, 5},       // the same letter again: the next, past its spaces
      {U'Ф', second, 5, 3},           // and round past the end
      {U'a', 3 * second, 3, 7},       // a pause: anew; another letter case
      {U'P', 3 * second + 1, 7, 7},   // the current row still begins with "ap"
      {U'r', 3 * second + 2, 7, 8},   //
      {U'x', 3 * second + 3, 8, -1},  // "aprx": none
      {U'b', 6 * second, 8, -1},      // a disabled option is not found
      {U'м', 9 * second, -1, 6},      // none highlighted: from the first row
      {U'а', 12 * second, 6, -1},     // Cyrillic а is no Latin a
  };
  for (const auto& s : steps)
    EXPECT_EQ(find.Typed(Rows, s.current, s.typed, s.at), s.found) << s.at;
  find.Reset();
  EXPECT_EQ(find.Typed(Rows, 7, U'a', 12 * second + 1), 8);
  EXPECT_EQ(find.Typed({}, -1, U'a', 13 * second), -1);
}

TEST(OptionChoice, TheListDropsBelowTheFieldOrAboveItWithinTheWorkArea) {
  const TScreenBox area{0, 30, 1000, 770};  // a panel above
  const struct {
    const char* name;
    TScreenBox field;
    int width, height;
    TScreenBox placed;
  } cases[] = {
      {"below", {100, 100, 200, 30}, 200, 300, {100, 130, 200, 300}},
      {"above, more room there", {100, 700, 200, 30}, 200, 300, {100, 400, 200, 300}},
      {"below, cut", {100, 400, 200, 20}, 200, 600, {100, 420, 200, 380}},
      {"moved off the right edge", {900, 100, 200, 30}, 300, 100, {700, 130, 300, 100}},
      {"wider than the screen", {900, 100, 200, 30}, 1500, 100, {0, 130, 1000, 100}},
      {"field half under the panel", {10, 10, 100, 30}, 100, 100, {10, 40, 100, 100}},
      {"field left of the screen", {-50, 100, 100, 30}, 100, 100, {0, 130, 100, 100}},
  };
  for (const auto& c : cases) {
    const TScreenBox placed = PlaceDropDown(c.field, c.width, c.height, area);
    EXPECT_EQ(placed, c.placed) << c.name << ": " << placed.X << "," << placed.Y << " "
                                << placed.Width << "x" << placed.Height;
  }
}

TEST(OptionChoice, AHugeLabelIsCutBetweenCharacters) {
  std::string russian;
  for (int i = 0; i < 400; ++i) russian += "я";
  // Built piecewise: GCC 12 at -O3 warns falsely on a literal plus a string.
  std::string x = "x";
  x.append(russian);
  std::string xShown = "x";
  xShown.append(russian.substr(0, MaxOptionLabelBytes - 2));
  const struct {
    std::string label, shown;
  } cases[] = {
      {"Вариант 1", "Вариант 1"},
      {std::string(100'000, 'x'), std::string(MaxOptionLabelBytes, 'x')},
      {russian, russian.substr(0, MaxOptionLabelBytes)},
      {x, xShown},
      {"bad\xff", "bad\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownOptionLabel(c.label), c.shown) << c.label.size();
}

}  // namespace
}  // namespace yikes::test
