#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/VisitHistory.h"

namespace yikes {
namespace {

struct HistoryCase {
  const char* name;
  std::vector<std::string> recorded;  // "<" goes back to the back target
  std::vector<std::string> list;
  int pos;
  bool back, forward;
  friend void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }
};

class HistoryTable : public testing::TestWithParam<HistoryCase> {};

TEST_P(HistoryTable, RecordsAsReported) {
  const HistoryCase& c = GetParam();
  TVisitHistory h;
  for (const std::string& a : c.recorded) h.RecordVisit(a == "<" ? h.BackTarget() : a);
  EXPECT_EQ(h.VisitList(), c.list);
  EXPECT_EQ(h.VisitPos(), c.pos);
  EXPECT_EQ(h.CanGoBack(), c.back);
  EXPECT_EQ(h.CanGoForward(), c.forward);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryTable,
    testing::Values(
        HistoryCase{"Empty", {}, {}, -1, false, false},
        HistoryCase{"OneEntry", {"A"}, {"A"}, 0, false, false},
        HistoryCase{"AppendAtEnd", {"A", "B", "C", "D"}, {"A", "B", "C", "D"}, 3, true, false},
        HistoryCase{
            "NewAfterBackDropsForward", {"A", "B", "C", "<", "D"}, {"A", "B", "D"}, 2, true, false},
        HistoryCase{"KnownAddressMovesOnly", {"A", "B", "C", "A"}, {"A", "B", "C"}, 0, false, true},
        HistoryCase{
            "LetterCaseIgnored", {"http://a/", "HTTP://A/"}, {"http://a/"}, 0, false, false},
        HistoryCase{"UnicodeCaseFolded",
                    {"http://ÄÖ.de/Straße", "http://äö.de/STRASSE"},
                    {"http://ÄÖ.de/Straße"},
                    0,
                    false,
                    false},
        HistoryCase{"TrailingSlashIsAnotherEntry",
                    {"http://a", "http://a/"},
                    {"http://a", "http://a/"},
                    1,
                    true,
                    false},
        HistoryCase{"PageAndTwoFramesInOrder",
                    {"http://p/", "http://p/f1", "http://p/f2"},
                    {"http://p/", "http://p/f1", "http://p/f2"},
                    2,
                    true,
                    false},
        HistoryCase{"DroppedEntryIsNewAgain",
                    {"A", "B", "C", "<", "D", "C"},
                    {"A", "B", "D", "C"},
                    3,
                    true,
                    false}),
    [](const auto& info) { return info.param.name; });

TEST(VisitHistory, BackAfterDroppingForwardLeadsToThePreviousEntry) {
  TVisitHistory h;
  for (const char* a : {"A", "B", "C"}) h.RecordVisit(a);
  h.RecordVisit(h.BackTarget());
  h.RecordVisit("D");
  EXPECT_EQ(h.BackTarget(), "B");
}

TEST(VisitHistory, TargetsOutOfRangeThrowInsteadOfReadingPastTheList) {
  TVisitHistory h;
  EXPECT_THROW(h.BackTarget(), std::out_of_range);
  h.RecordVisit("A");
  EXPECT_THROW(h.ForwardTarget(), std::out_of_range);
}

}  // namespace
}  // namespace yikes
