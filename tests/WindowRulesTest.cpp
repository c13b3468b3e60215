// The window's small rules that need no toolkit: menu letters, band moves and
// the mail to the author.
#include <gtest/gtest.h>

#include <ostream>

#include "core/BandLayout.h"
#include "core/Constants.h"
#include "core/MenuLetters.h"
#include "core/SendMail.h"

namespace yikes {
namespace {

// One row of the menu-letter table. The defaults describe the answer for no match, None with index
// -1, so a case that expects nothing to happen leaves out `what` and `index`.
struct LetterCase {
  const char* name = "";
  std::vector<TMenuEntry> items = {};
  // -1 stands for no highlighted item; otherwise it is an index into `items`.
  int highlighted = -1;
  char32_t typed = 0;
  TMenuChoice::Kind what = TMenuChoice::None;
  int index = -1;
  // GoogleTest finds this through the argument's type and prints a failing case by name.
  friend void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.name; }
};

class MenuLetterTable : public testing::TestWithParam<LetterCase> {};

TEST_P(MenuLetterTable, Chooses) {
  const LetterCase& c = GetParam();
  const TMenuChoice choice = ChooseByFirstCharacter(c.items, c.highlighted, c.typed);
  EXPECT_EQ(choice.What, c.what);
  // The index is checked for Close too: "в" finds the disabled item 1, which is reported though it
  // is not activated.
  EXPECT_EQ(choice.Index, c.index);
}

// The second value marks an item as enabled, the third as a separator. Separators are enabled
// here, so only the third value keeps "-" from matching. They still count in the indices:
// "Обновить" is 3 and "Стоять!" is 5.
const std::vector<TMenuEntry> ViewMenu = {{"< Назад", true, false}, {"Вперёд >", false, false},
                                          {"-", true, true},        {"Обновить", true, false},
                                          {"-", true, true},        {"Стоять!", true, false}};
// Three items share a letter, at 0, 2 and 3, with "beta" between them, so a step from 0 has to
// skip 1.
const std::vector<TMenuEntry> Shared = {{"Alpha"}, {"beta"}, {"Apple"}, {"Avocado"}};

// With several matches the search starts after the highlighted item and wraps: from none to 0,
// from 0 to 2, from 3 back to 0. The last argument makes each case's name part of the test's name,
// so names must be unique and have no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuLetterTable,
    testing::Values(LetterCase{.name = "UniqueEnabledRuns",
                               .items = ViewMenu,
                               .typed = U'о',
                               .what = TMenuChoice::Activate,
                               .index = 3},
                    LetterCase{.name = "CaseIgnored",
                               .items = ViewMenu,
                               .typed = U'С',
                               .what = TMenuChoice::Activate,
                               .index = 5},
                    LetterCase{.name = "UniqueDisabledCloses",
                               .items = ViewMenu,
                               .typed = U'в',
                               .what = TMenuChoice::Close,
                               .index = 1},
                    LetterCase{.name = "Punctuation",
                               .items = ViewMenu,
                               .typed = U'<',
                               .what = TMenuChoice::Activate,
                               .index = 0},
                    LetterCase{.name = "SeparatorsNeverMatch", .items = ViewMenu, .typed = U'-'},
                    LetterCase{
                        .name = "NoMatch", .items = ViewMenu, .highlighted = 0, .typed = U'x'},
                    LetterCase{.name = "SeveralMoveToFirst",
                               .items = Shared,
                               .typed = U'a',
                               .what = TMenuChoice::Highlight,
                               .index = 0},
                    LetterCase{.name = "SeveralMoveToNext",
                               .items = Shared,
                               .highlighted = 0,
                               .typed = U'A',
                               .what = TMenuChoice::Highlight,
                               .index = 2},
                    LetterCase{.name = "SeveralWrapAround",
                               .items = Shared,
                               .highlighted = 3,
                               .typed = U'a',
                               .what = TMenuChoice::Highlight,
                               .index = 0}),
    [](const auto& info) { return info.param.name; });

// `band` is the value stored in the rows, not a position; `row` and `index` say where it is
// dropped.
struct BandCase {
  const char* name = "";
  int band = 0, row = 0, index = 0;
  TBandRows expected = {};
  friend void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }
};

class BandTable : public testing::TestWithParam<BandCase> {};

TEST_P(BandTable, Moves) {
  const BandCase& c = GetParam();
  // MoveBand changes the rows in place, so each case starts from its own three rows of one band.
  TBandRows rows = {{0}, {1}, {2}};
  MoveBand(rows, c.band, c.row, c.index);
  EXPECT_EQ(rows, c.expected);
}

// Row numbers are those before the move: -1 makes a new first row and 3, the row count, a new last
// one. A row left empty disappears, as when band 2 joins row 0 and gives {0, 2}, {1}. An unknown
// band or a row further out, such as 9, changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BandTable,
    testing::Values(
        BandCase{.name = "IntoAnotherRowAfter",
                 .band = 2,
                 .row = 0,
                 .index = 1,
                 .expected = {{0, 2}, {1}}},
        BandCase{.name = "IntoAnotherRowBefore",
                 .band = 0,
                 .row = 1,
                 .index = 0,
                 .expected = {{0, 1}, {2}}},
        BandCase{
            .name = "NewLastRow", .band = 0, .row = 3, .index = 0, .expected = {{1}, {2}, {0}}},
        BandCase{
            .name = "NewFirstRow", .band = 2, .row = -1, .index = 0, .expected = {{2}, {0}, {1}}},
        BandCase{
            .name = "AloneLastStays", .band = 2, .row = 3, .index = 0, .expected = {{0}, {1}, {2}}},
        BandCase{.name = "SameRowSamePlace",
                 .band = 1,
                 .row = 1,
                 .index = 5,
                 .expected = {{0}, {1}, {2}}},
        BandCase{
            .name = "UnknownBand", .band = 7, .row = 0, .index = 0, .expected = {{0}, {1}, {2}}},
        BandCase{
            .name = "RowOutOfRange", .band = 0, .row = 9, .index = 0, .expected = {{0}, {1}, {2}}}),
    [](const auto& info) { return info.param.name; });

TEST(BandLayout, WithinARowAndBackOut) {
  TBandRows rows = {{0, 1, 2}};
  // The index counts the moved band itself: 2 becomes 1 once band 0 is taken out, which gives {1,
  // 0, 2} and not {1, 2, 0}.
  MoveBand(rows, 0, 0, 2);  // dropped between 1 and 2
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(rows, (TBandRows{{1, 0, 2}}));
  // This goes on from the result above: with one row left, row 1 is the row count and so a new
  // last row.
  MoveBand(rows, 2, 1, 0);
  EXPECT_EQ(rows, (TBandRows{{1, 0}, {2}}));
}

TEST(SendMail, BodyAndUri) {
  const std::string body = MailBody();
  EXPECT_EQ(body, std::string("ОБЯЗАТЕЛЬНО введите тему,\r\nесли хотите получить ответ\r\n"
                              "на Ваше сообщение!\r\n\r\n") +
                      std::string(38, '-') + "\r\n\r\n" + AuthorMailAddress + "\r\n" +
                      AuthorSiteAddress + "\r\n");
  const std::string uri = MailUri();
  ASSERT_TRUE(uri.starts_with("mailto:?body=%D0%9E%D0%91"));  // no recipient, no subject
  // The search starts at 8, just past the "?" at 7 that opens the query. A bare "&" later would
  // end the body and start another field.
  EXPECT_EQ(uri.find_first_of(" \r\n@&?", 8), std::string::npos);
  EXPECT_NE(uri.find("%0D%0A%0D%0A----"), std::string::npos);
}

}  // namespace
}  // namespace yikes
