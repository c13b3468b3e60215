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

struct LetterCase {
  const char* name;
  std::vector<TMenuEntry> items;
  int highlighted;
  char32_t typed;
  TMenuChoice::Kind what;
  int index;
  friend void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.name; }
};

class MenuLetterTable : public testing::TestWithParam<LetterCase> {};

TEST_P(MenuLetterTable, Chooses) {
  const LetterCase& c = GetParam();
  const TMenuChoice choice = ChooseByFirstCharacter(c.items, c.highlighted, c.typed);
  EXPECT_EQ(choice.What, c.what);
  EXPECT_EQ(choice.Index, c.index);
}

const std::vector<TMenuEntry> ViewMenu = {{"< Назад", true, false}, {"Вперёд >", false, false},
                                          {"-", true, true},        {"Обновить", true, false},
                                          {"-", true, true},        {"Стоять!", true, false}};
const std::vector<TMenuEntry> Shared = {{"Alpha"}, {"beta"}, {"Apple"}, {"Avocado"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuLetterTable,
    testing::Values(LetterCase{"UniqueEnabledRuns", ViewMenu, -1, U'о', TMenuChoice::Activate, 3},
                    LetterCase{"CaseIgnored", ViewMenu, -1, U'С', TMenuChoice::Activate, 5},
                    LetterCase{"UniqueDisabledCloses", ViewMenu, -1, U'в', TMenuChoice::Close, 1},
                    LetterCase{"Punctuation", ViewMenu, -1, U'<', TMenuChoice::Activate, 0},
                    LetterCase{"SeparatorsNeverMatch", ViewMenu, -1, U'-', TMenuChoice::None, -1},
                    LetterCase{"NoMatch", ViewMenu, 0, U'x', TMenuChoice::None, -1},
                    LetterCase{"SeveralMoveToFirst", Shared, -1, U'a', TMenuChoice::Highlight, 0},
                    LetterCase{"SeveralMoveToNext", Shared, 0, U'A', TMenuChoice::Highlight, 2},
                    LetterCase{"SeveralWrapAround", Shared, 3, U'a', TMenuChoice::Highlight, 0}),
    [](const auto& info) { return info.param.name; });

struct BandCase {
  const char* name;
  int band, row, index;
  TBandRows expected;
  friend void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }
};

class BandTable : public testing::TestWithParam<BandCase> {};

TEST_P(BandTable, Moves) {
  const BandCase& c = GetParam();
  TBandRows rows = {{0}, {1}, {2}};
  MoveBand(rows, c.band, c.row, c.index);
  EXPECT_EQ(rows, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BandTable,
                         testing::Values(BandCase{"IntoAnotherRowAfter", 2, 0, 1, {{0, 2}, {1}}},
                                         BandCase{"IntoAnotherRowBefore", 0, 1, 0, {{0, 1}, {2}}},
                                         BandCase{"NewLastRow", 0, 3, 0, {{1}, {2}, {0}}},
                                         BandCase{"NewFirstRow", 2, -1, 0, {{2}, {0}, {1}}},
                                         BandCase{"AloneLastStays", 2, 3, 0, {{0}, {1}, {2}}},
                                         BandCase{"SameRowSamePlace", 1, 1, 5, {{0}, {1}, {2}}},
                                         BandCase{"UnknownBand", 7, 0, 0, {{0}, {1}, {2}}},
                                         BandCase{"RowOutOfRange", 0, 9, 0, {{0}, {1}, {2}}}),
                         [](const auto& info) { return info.param.name; });

TEST(BandLayout, WithinARowAndBackOut) {
  TBandRows rows = {{0, 1, 2}};
  MoveBand(rows, 0, 0, 2);  // dropped between 1 and 2
  EXPECT_EQ(rows, (TBandRows{{1, 0, 2}}));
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
  EXPECT_EQ(uri.find_first_of(" \r\n@&?", 8), std::string::npos);
  EXPECT_NE(uri.find("%0D%0A%0D%0A----"), std::string::npos);
}

}  // namespace
}  // namespace yikes
