/*
 * Checks the list of visited addresses and the position in it that Back and Forward work from. A
 * table replays sequences of visits and compares the list, position and both flags at the end;
 * separate tests then cover the targets themselves, pages passed over and targets that do not
 * exist. Going back is not an operation of its own here: a test records a visit to the back
 * target, as when the page there reports itself.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/VisitHistory.h"

namespace yikes {
namespace {

// Every field has a default, so a case names just what differs from an empty history.
struct HistoryCase {
  const char* name = "";
  std::vector<std::string> recorded = {};  // "<" goes back to the back target
  std::vector<std::string> list = {};
  // -1 stands for no current entry; otherwise a zero-based index into the list.
  int pos = -1;
  bool back = false, forward = false;
  friend void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }
};

class HistoryTable : public testing::TestWithParam<HistoryCase> {};

TEST_P(HistoryTable, RecordsAsReported) {
  const HistoryCase& c = GetParam();
  TVisitHistory h;
  // "<" must follow at least two entries, since BackTarget throws when there is nothing behind.
  for (const std::string& a : c.recorded) h.RecordVisit(a == "<" ? h.BackTarget() : a);
  EXPECT_EQ(h.VisitList(), c.list);
  EXPECT_EQ(h.VisitPos(), c.pos);
  EXPECT_EQ(h.CanGoBack(), c.back);
  EXPECT_EQ(h.CanGoForward(), c.forward);
}

// In NewAfterBackDropsForward, A, B, C leave the position at 2; "<" records B and moves it to 1; D
// then replaces C, giving A, B, D at 2. Recording an address still in the list just moves the
// position, and the spelling first recorded stays. The Straße case needs full case folding, as
// lower-casing alone would not make "ß" equal "SS".
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryTable,
    testing::Values(HistoryCase{.name = "Empty"},
                    HistoryCase{.name = "OneEntry", .recorded = {"A"}, .list = {"A"}, .pos = 0},
                    HistoryCase{.name = "AppendAtEnd",
                                .recorded = {"A", "B", "C", "D"},
                                .list = {"A", "B", "C", "D"},
                                .pos = 3,
                                .back = true},
                    HistoryCase{.name = "NewAfterBackDropsForward",
                                .recorded = {"A", "B", "C", "<", "D"},
                                .list = {"A", "B", "D"},
                                .pos = 2,
                                .back = true},
                    HistoryCase{.name = "KnownAddressMovesOnly",
                                .recorded = {"A", "B", "C", "A"},
                                .list = {"A", "B", "C"},
                                .pos = 0,
                                .forward = true},
                    HistoryCase{.name = "LetterCaseIgnored",
                                .recorded = {"http://a/", "HTTP://A/"},
                                .list = {"http://a/"},
                                .pos = 0},
                    HistoryCase{.name = "UnicodeCaseFolded",
                                .recorded = {"http://ÄÖ.de/Straße", "http://äö.de/STRASSE"},
                                .list = {"http://ÄÖ.de/Straße"},
                                .pos = 0},
                    HistoryCase{.name = "TrailingSlashIsAnotherEntry",
                                .recorded = {"http://a", "http://a/"},
                                .list = {"http://a", "http://a/"},
                                .pos = 1,
                                .back = true},
                    HistoryCase{.name = "PageAndTwoFramesInOrder",
                                .recorded = {"http://p/", "http://p/f1", "http://p/f2"},
                                .list = {"http://p/", "http://p/f1", "http://p/f2"},
                                .pos = 2,
                                .back = true},
                    HistoryCase{.name = "DroppedEntryIsNewAgain",
                                .recorded = {"A", "B", "C", "<", "D", "C"},
                                .list = {"A", "B", "D", "C"},
                                .pos = 3,
                                .back = true}),
    [](const auto& info) { return info.param.name; });

// The position goes 2, then 1 on B, then 2 on D, which took the place of C. Back must therefore
// give B, not the dropped C.
TEST(VisitHistory, BackAfterDroppingForwardLeadsToThePreviousEntry) {
  TVisitHistory h;
  for (const char* a : {"A", "B", "C"}) h.RecordVisit(a);
  h.RecordVisit(h.BackTarget());
  h.RecordVisit("D");
  EXPECT_EQ(h.BackTarget(), "B");
}

TEST(VisitHistory, BackAndForwardPassOverPagesThatSentTheUserOnByThemselves) {
  TVisitHistory h;
  // A, then R which sent the user on to B at once, then C.
  for (const char* a : {"A", "R", "B", "C"}) h.RecordVisit(a);
  // Marks R at index 1. Revisiting B moves the position to 2, and Back skips index 1 to reach A at
  // 0; from A, Forward skips it again and gives B.
  h.PassOver("r");  // letter case ignored, as everywhere in the history
  h.RecordVisit("B");
  EXPECT_EQ(h.BackTarget(), "A");
  h.RecordVisit("A");
  EXPECT_EQ(h.ForwardTarget(), "B");
  // Kept in the list, where it was.
  EXPECT_EQ(h.VisitList(), (std::vector<std::string>{"A", "R", "B", "C"}));
  // Nothing else to go back to: Back is off.
  TVisitHistory only;
  for (const char* a : {"R", "B"}) only.RecordVisit(a);
  // R is the sole entry before B, so once it is passed over the flag and the target must agree:
  // CanGoBack is false and BackTarget throws, although the position is 1.
  only.PassOver("R");
  EXPECT_FALSE(only.CanGoBack());
  EXPECT_THROW(only.BackTarget(), std::out_of_range);
  // An address never visited changes nothing.
  only.PassOver("X");
  // Still R and B: passing over an address neither adds nor removes entries.
  EXPECT_EQ(only.VisitList().size(), 2u);
}

// Covers both ends: an empty history has nothing behind it, and a single entry has nothing ahead.
// Callers are expected to ask CanGoBack or CanGoForward first, or be ready for the exception.
TEST(VisitHistory, TargetsOutOfRangeThrowInsteadOfReadingPastTheList) {
  TVisitHistory h;
  EXPECT_THROW(h.BackTarget(), std::out_of_range);
  h.RecordVisit("A");
  EXPECT_THROW(h.ForwardTarget(), std::out_of_range);
}

}  // namespace
}  // namespace yikes
