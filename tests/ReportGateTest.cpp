// Fragment jumps a script makes faster than a person could are merged.
#include <gtest/gtest.h>

#include <string>

#include "core/ReportGate.h"

namespace yikes::test {
namespace {

TEST(SameDocument, Table) {
  const struct {
    const char *from, *to;
    bool same;
  } cases[] = {
      {"http://a/p", "http://a/p#x", true},  {"http://a/p#x", "http://a/p#y", true},
      {"http://a/p#x", "http://a/p#", true}, {"http://a/p#x", "http://a/p", false},
      {"http://a/p", "http://a/q#x", false}, {"http://a/p?1", "http://a/p?2#x", false},
      {"http://a/p", "http://a/p", false},   {"", "#x", true},
      {"http://a/P", "http://a/p#x", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SameDocument(c.from, c.to), c.same) << c.from << " " << c.to;
}

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "#" + std::string.
std::string Jump(int64_t t, int k = -1) {
  std::string fragment = "#";
  fragment += std::to_string(t);
  if (k >= 0) fragment.append("-").append(std::to_string(k));
  return fragment;
}

TEST(ReportGate, APersonsPaceIsReportedAtOnce) {
  TReportGate gate;
  // One jump every 200 ms, for a minute.
  for (int64_t t = 0; t < 60000; t += 200) EXPECT_TRUE(gate.Offer(Jump(t), t)) << t;
  EXPECT_FALSE(gate.Due(70000));
}

TEST(ReportGate, AFloodIsMergedIntoItsLastOnceItEnds) {
  TReportGate gate;
  int reported = 0;
  int64_t t = 0;
  // 50 jumps every 5 ms for 10 s: 100,000 navigations.
  for (; t < 10000; t += 5)
    for (int k = 0; k < 50; ++k) {
      reported += gate.Offer(Jump(t, k), t) ? 1 : 0;
      EXPECT_FALSE(gate.Due(t).has_value());
    }
  EXPECT_EQ(reported, TReportGate::Burst);
  EXPECT_TRUE(gate.Holding());
  EXPECT_FALSE(gate.Due(t - 5 + TReportGate::QuietMs - 1).has_value());
  EXPECT_EQ(gate.Due(t - 5 + TReportGate::QuietMs), "#9995-49");
  EXPECT_FALSE(gate.Holding());
  // Quiet for a while: a person's jump goes straight through again.
  EXPECT_TRUE(gate.Offer("#again", t + 5000));
}

TEST(ReportGate, HugeAddressesAreMergedByTheirBytes) {
  TReportGate gate;
  // 1 MB fragments every 120 ms, within the count of reports.
  const std::string big(1 << 20, 'x');
  int reported = 0;
  int64_t t = 0;
  for (; t < 10000; t += 120) reported += gate.Offer("#" + big + Jump(t), t) ? 1 : 0;
  EXPECT_EQ(reported, 0);
  EXPECT_TRUE(gate.Holding());
  // Addresses of a few kilobytes at a person's pace still pass.
  TReportGate person;
  const std::string some(4000, 'y');
  for (t = 0; t < 10000; t += 500) EXPECT_TRUE(person.Offer("#" + some + Jump(t), t)) << t;
}

TEST(ReportGate, ANewDocumentDropsWhatWasHeld) {
  TReportGate gate;
  for (int k = 0; k <= TReportGate::Burst; ++k) gate.Offer(Jump(k), 0);
  EXPECT_TRUE(gate.Holding());
  gate.Reset();
  EXPECT_FALSE(gate.Due(100000).has_value());
}

}  // namespace
}  // namespace yikes::test
