/*
 * Checks, as two tables of cases, what typing a character and pressing backspace do to the address
 * box's text, selection and picked list entry. A completion case builds its own address list,
 * turns list indexes into entry handles, passes the box state and the typed character to
 * AutoComplete, and compares the returned state and its two flags. A backspace case starts with an
 * entry picked and expects none afterwards. The functions take the state as a value and return a
 * new one, so no window or main loop is needed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/AutoComplete.h"

namespace yikes {
namespace {

// The address box as the completion sees it: the text, the selection and
// the list entry picked, as its index from the top (-1 for none).
struct BoxState {
  std::string text = "";
  int selStart = 0, selLength = 0;
  int selected = -1;
};

// The defaults describe a completion that succeeds and picks a new entry, so a case spells out
// only what differs.
struct CompletionCase {
  const char* name = "";
  std::vector<const char*> list = {};  // promoted in order: the last is the newest
  BoxState before = {};
  char32_t typed = 0;
  bool handled = true;
  BoxState after = {};
  // False where the entry found was already the selected one, or where nothing matched.
  bool click = true;
  // GoogleTest finds this by argument lookup and prints the case's name in place of a dump of its
  // bytes.
  friend void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }
};

class CompletionTable : public testing::TestWithParam<CompletionCase> {};

TEST_P(CompletionTable, Completes) {
  const CompletionCase& c = GetParam();
  TAddressList list;
  for (const char* a : c.list) list.Promote(a);
  // The index must be below the list's size, since the advance is unchecked. Index 0 is the entry
  // promoted last.
  auto at = [&](int i) -> TAddressList::Handle {
    if (i < 0) return nullptr;
    auto it = list.begin();
    std::advance(it, i);
    return &*it;
  };
  const BoxState& in = c.before;
  const TCompletion r =
      AutoComplete(list, {in.text, in.selStart, in.selLength, at(in.selected)}, c.typed);
  // An unhandled character must also leave the state as it was: the caller still has to insert it.
  EXPECT_EQ(r.Handled, c.handled);
  EXPECT_EQ(r.State.Text, c.after.text);
  EXPECT_EQ(r.State.SelStart, c.after.selStart);
  // The tail is what follows the matched part of the entry, not a difference of lengths: "STRASSE"
  // has 7 characters but matches the 6 of "straße", so "/" remains and the length is 1.
  EXPECT_EQ(r.State.SelLength, c.after.selLength);
  // Compares handles, so the very entry in the list must be picked, not just an equal text.
  EXPECT_EQ(r.State.Selected, at(c.after.selected));
  EXPECT_EQ(r.RaiseClick, c.click);
}

// List order newest first: {"http://b/", "ftp://x/", "http://a/"} for the
// three-entry cases below.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletionTable,
    testing::Values(
        // Whole text selected, 'h' typed: first entry beginning with h.
        CompletionCase{
            .name = "SelectedTextReplaced",
            .list = {"http://a/", "ftp://x/", "http://b/"},
            .before = {.text = "ftp://x/", .selLength = 8, .selected = 1},
            .typed = U'h',
            .after = {.text = "http://b/", .selStart = 1, .selLength = 8, .selected = 0}},
        CompletionCase{
            .name = "LetterCaseIgnoredTypedCaseKept",
            .list = {"http://a/"},
            .typed = U'H',
            .after = {.text = "Http://a/", .selStart = 1, .selLength = 8, .selected = 0}},
        CompletionCase{
            .name = "NoSelectionUsesWholeText",
            .list = {"http://a/", "ftp://x/"},
            .before = {.text = "ht", .selStart = 1},
            .typed = U't',
            .after = {.text = "http://a/", .selStart = 3, .selLength = 6, .selected = 1}},
        CompletionCase{
            .name = "TextBeforeSelectionPlusChar",
            .list = {"http://a/", "http://b/"},
            .before = {.text = "http://b/", .selStart = 7, .selLength = 2, .selected = 0},
            .typed = U'a',
            .after = {.text = "http://a/", .selStart = 8, .selLength = 1, .selected = 1}},
        CompletionCase{
            .name = "SameEntryAgainRaisesNoClick",
            .list = {"http://a/"},
            .before = {.text = "http://a/", .selStart = 1, .selLength = 8, .selected = 0},
            .typed = U't',
            .after = {.text = "http://a/", .selStart = 2, .selLength = 7, .selected = 0},
            .click = false},
        CompletionCase{.name = "NoMatchTypesNormally",
                       .list = {"http://a/"},
                       .before = {.text = "x", .selStart = 1, .selected = 0},
                       .typed = U'y',
                       .handled = false,
                       .after = {.text = "x", .selStart = 1, .selected = 0},
                       .click = false},
        CompletionCase{.name = "ExactWholeEntry",
                       .list = {"ab"},
                       .before = {.text = "a", .selStart = 1},
                       .typed = U'b',
                       .after = {.text = "ab", .selStart = 2, .selected = 0}},
        CompletionCase{
            .name = "NonAsciiFolded",
            .list = {"http://пример.рф/"},
            .before = {.text = "http://ПРИМЕР", .selStart = 13},
            .typed = U'.',
            .after = {.text = "http://ПРИМЕР.рф/", .selStart = 14, .selLength = 3, .selected = 0}},
        CompletionCase{.name = "FoldExpandingCharacter",
                       .list = {"straße/"},
                       .before = {.text = "STRASS", .selStart = 6},
                       .typed = U'E',
                       .after = {.text = "STRASSE/", .selStart = 7, .selLength = 1, .selected = 0}},
        CompletionCase{.name = "PrefixInsideOneCharactersFolding",
                       .list = {"s1", "ß"},
                       .typed = U's',
                       .after = {.text = "s1", .selStart = 1, .selLength = 1, .selected = 1}}),
    [](const auto& info) { return info.param.name; });

struct BackspaceCase {
  const char* name = "";
  std::string text = "";
  // With a selection, that is deleted; with selLength 0, the character before selStart goes, if
  // there is one.
  int selStart = 0, selLength = 0;
  std::string textAfter = "";
  int caret = 0;
  friend void PrintTo(const BackspaceCase& c, std::ostream* os) { *os << c.name; }
};

class BackspaceTable : public testing::TestWithParam<BackspaceCase> {};

TEST_P(BackspaceTable, DeletesAndClearsTheListSelection) {
  const BackspaceCase& c = GetParam();
  TAddressList list;
  // Picked in every case, even where the text differs from it, so that a null result shows the
  // pick was cleared, also at the start where no text is deleted.
  const TAddressList::Handle entry = list.Promote("http://a/").Entry;
  const TComboState r = AutoCompleteBackspace({c.text, c.selStart, c.selLength, entry});
  EXPECT_EQ(r.Text, c.textAfter);
  EXPECT_EQ(r.SelStart, c.caret);
  EXPECT_EQ(r.SelLength, 0);
  EXPECT_EQ(r.Selected, nullptr);
}

// The case names become parts of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackspaceTable,
    testing::Values(
        BackspaceCase{.name = "Selection",
                      .text = "http://a/",
                      .selStart = 1,
                      .selLength = 8,
                      .textAfter = "h",
                      .caret = 1},
        BackspaceCase{
            .name = "CharBeforeCaret", .text = "abc", .selStart = 2, .textAfter = "ac", .caret = 1},
        BackspaceCase{.name = "AtStartNothing", .text = "abc", .textAfter = "abc"},
        BackspaceCase{.name = "MultiByteChar",
                      .text = "яблоко",
                      .selStart = 6,
                      .textAfter = "яблок",
                      .caret = 5}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace yikes
