// The zoom steps that Ctrl+plus, Ctrl+minus and the wheel go through.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "core/PageZoom.h"

namespace yikes::test {
namespace {

TEST(PageZoom, StepsUpAndDownClampedAtTheEnds) {
  const struct {
    double level, in, out;
  } cases[] = {
      {1.0, 1.1, 0.9},
      {0.9, 1.0, 0.8},
      {0.67, 0.8, 0.5},
      {1.25, 1.5, 1.1},
      {2.5, 3.0, 2.0},
      {3.0, 3.0, 2.5},
      {0.3, 0.5, 0.3},
      {0.5, 0.67, 0.3},
      {5.0, 3.0, 3.0},
      {0.1, 0.3, 0.3},
      {1.05, 1.1, 1.0},
      {1.3, 1.5, 1.25},
      // As the engine gives a step back: a float, not quite the double.
      {0.6700000166893005, 0.8, 0.5},
      {1.100000023841858, 1.25, 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ZoomIn(c.level), c.in) << c.level;
    EXPECT_DOUBLE_EQ(ZoomOut(c.level), c.out) << c.level;
  }
}

TEST(PageZoom, EveryStepIsReachedFromTheDefaultBothWays) {
  double level = DefaultZoom;
  while (ZoomIn(level) != level) level = ZoomIn(level);
  EXPECT_DOUBLE_EQ(level, 3.0);
  std::vector<double> down{level};
  while (ZoomOut(level) != level) down.push_back(level = ZoomOut(level));
  EXPECT_EQ(down, std::vector<double>(std::rbegin(ZoomSteps), std::rend(ZoomSteps)));
}

}  // namespace
}  // namespace yikes::test
