#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/AutoComplete.h"

namespace yikes {
namespace {

struct CompletionCase {
  const char* name;
  std::vector<const char*> list;  // promoted in order: the last is the newest
  std::string text;
  int selStart, selLength;
  int selected;  // index from the top of the list, -1 for none
  char32_t typed;
  bool handled;
  std::string text2;
  int selStart2, selLength2, selected2;
  bool click;
  friend void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }
};

class CompletionTable : public testing::TestWithParam<CompletionCase> {};

TEST_P(CompletionTable, Completes) {
  const CompletionCase& c = GetParam();
  TAddressList list;
  for (const char* a : c.list) list.Promote(a);
  auto at = [&](int i) -> TAddressList::Handle {
    if (i < 0) return nullptr;
    auto it = list.begin();
    std::advance(it, i);
    return &*it;
  };
  const TCompletion r =
      AutoComplete(list, {c.text, c.selStart, c.selLength, at(c.selected)}, c.typed);
  EXPECT_EQ(r.Handled, c.handled);
  EXPECT_EQ(r.State.Text, c.text2);
  EXPECT_EQ(r.State.SelStart, c.selStart2);
  EXPECT_EQ(r.State.SelLength, c.selLength2);
  EXPECT_EQ(r.State.Selected, at(c.selected2));
  EXPECT_EQ(r.RaiseClick, c.click);
}

// List order newest first: {"http://b/", "ftp://x/", "http://a/"} for the
// three-entry cases below.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletionTable,
    testing::Values(
        // Whole text selected, 'h' typed: first entry beginning with h.
        CompletionCase{"SelectedTextReplaced",
                       {"http://a/", "ftp://x/", "http://b/"},
                       "ftp://x/",
                       0,
                       8,
                       1,
                       U'h',
                       true,
                       "http://b/",
                       1,
                       8,
                       0,
                       true},
        CompletionCase{"LetterCaseIgnoredTypedCaseKept",
                       {"http://a/"},
                       "",
                       0,
                       0,
                       -1,
                       U'H',
                       true,
                       "Http://a/",
                       1,
                       8,
                       0,
                       true},
        CompletionCase{"NoSelectionUsesWholeText",
                       {"http://a/", "ftp://x/"},
                       "ht",
                       1,
                       0,
                       -1,
                       U't',
                       true,
                       "http://a/",
                       3,
                       6,
                       1,
                       true},
        CompletionCase{"TextBeforeSelectionPlusChar",
                       {"http://a/", "http://b/"},
                       "http://b/",
                       7,
                       2,
                       0,
                       U'a',
                       true,
                       "http://a/",
                       8,
                       1,
                       1,
                       true},
        CompletionCase{"SameEntryAgainRaisesNoClick",
                       {"http://a/"},
                       "http://a/",
                       1,
                       8,
                       0,
                       U't',
                       true,
                       "http://a/",
                       2,
                       7,
                       0,
                       false},
        CompletionCase{
            "NoMatchTypesNormally", {"http://a/"}, "x", 1, 0, 0, U'y', false, "x", 1, 0, 0, false},
        CompletionCase{"ExactWholeEntry", {"ab"}, "a", 1, 0, -1, U'b', true, "ab", 2, 0, 0, true},
        CompletionCase{"NonAsciiFolded",
                       {"http://пример.рф/"},
                       "http://ПРИМЕР",
                       13,
                       0,
                       -1,
                       U'.',
                       true,
                       "http://ПРИМЕР.рф/",
                       14,
                       3,
                       0,
                       true},
        CompletionCase{"FoldExpandingCharacter",
                       {"straße/"},
                       "STRASS",
                       6,
                       0,
                       -1,
                       U'E',
                       true,
                       "STRASSE/",
                       7,
                       1,
                       0,
                       true},
        CompletionCase{"PrefixInsideOneCharactersFolding",
                       {"s1", "ß"},
                       "",
                       0,
                       0,
                       -1,
                       U's',
                       true,
                       "s1",
                       1,
                       1,
                       1,
                       true}),
    [](const auto& info) { return info.param.name; });

struct BackspaceCase {
  const char* name;
  std::string text;
  int selStart, selLength;
  std::string text2;
  int caret;
  friend void PrintTo(const BackspaceCase& c, std::ostream* os) { *os << c.name; }
};

class BackspaceTable : public testing::TestWithParam<BackspaceCase> {};

TEST_P(BackspaceTable, DeletesAndClearsTheListSelection) {
  const BackspaceCase& c = GetParam();
  TAddressList list;
  const TAddressList::Handle entry = list.Promote("http://a/").Entry;
  const TComboState r = AutoCompleteBackspace({c.text, c.selStart, c.selLength, entry});
  EXPECT_EQ(r.Text, c.text2);
  EXPECT_EQ(r.SelStart, c.caret);
  EXPECT_EQ(r.SelLength, 0);
  EXPECT_EQ(r.Selected, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackspaceTable,
                         testing::Values(BackspaceCase{"Selection", "http://a/", 1, 8, "h", 1},
                                         BackspaceCase{"CharBeforeCaret", "abc", 2, 0, "ac", 1},
                                         BackspaceCase{"AtStartNothing", "abc", 0, 0, "abc", 0},
                                         BackspaceCase{"MultiByteChar", "яблоко", 6, 0, "яблок",
                                                       5}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace yikes
