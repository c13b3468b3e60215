// When the browser looks again at a page process's memory.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/MemoryPace.h"

namespace yikes::test {
namespace {

constexpr std::uint64_t MiB = 1 << 20;

TEST(MemoryPace, RestsWhileTheSizeHoldsAndHurriesWhileItGrows) {
  const struct {
    const char* what;
    TMemoryLook before, now;
    double next;
  } cases[] = {
      {"same size", {100 * MiB, 10}, {100 * MiB, 11}, 1.0},
      {"shrinking", {120 * MiB, 10}, {100 * MiB, 11}, 1.0},
      {"no time passed", {100 * MiB, 10}, {150 * MiB, 10}, 1.0},
      // 1 MiB/s: 156 s from the limit.
      {"slow growth", {99 * MiB, 10}, {100 * MiB, 11}, 1.0},
      // 39 MiB/s: 4 s from it, looked at again in one.
      {"growing", {61 * MiB, 10}, {100 * MiB, 11}, 1.0},
      // 78 MiB/s: 2 s from it.
      {"fast", {22 * MiB, 10}, {100 * MiB, 11}, 0.5},
      // 160 MiB/s: 1 s from it.
      {"faster", {56 * MiB, 10}, {96 * MiB, 10.25}, 0.25},
      {"runaway", {0, 10}, {200 * MiB, 10.1}, 0.05},
      {"at the limit", {100 * MiB, 10}, {256 * MiB, 11}, 0.0},
      {"past it, shrinking", {300 * MiB, 10}, {280 * MiB, 11}, 0.0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(NextLook(c.before, c.now, 256 * MiB, 1.0), c.next) << c.what;
  // A resting pace below the shortest is kept.
  EXPECT_DOUBLE_EQ(NextLook({0, 10}, {200 * MiB, 10.1}, 256 * MiB, 0.02), 0.02);
}

// A page at rest that starts to take memory fast is caught with less
// overshoot than looks at the resting pace alone would give.
TEST(MemoryPace, ARunawayIsCaughtSoonerThanAtTheRestingPace) {
  const std::uint64_t limit = 256 * MiB;
  for (const double rate : {64.0 * MiB, 256.0 * MiB, 1024.0 * MiB, 4096.0 * MiB}) {
    // Grows from 50 MiB from t = 0.3 s on, looked at first at t = 0.
    auto size = [&](double t) {
      return t < 0.3 ? 50 * MiB : 50 * MiB + static_cast<std::uint64_t>((t - 0.3) * rate);
    };
    auto caughtAt = [&](bool paced) {
      TMemoryLook before{size(0), 0};
      double t = 0;
      for (int looks = 0; looks < 10000; ++looks) {
        const TMemoryLook now{size(t), t};
        const double next = paced ? NextLook(before, now, limit, 1.0) : 1.0;
        if (now.Bytes >= limit) return now.Bytes - limit;
        before = now;
        t += next;
      }
      return ~std::uint64_t{0};
    };
    const std::uint64_t paced = caughtAt(true), fixed = caughtAt(false);
    EXPECT_LE(paced, fixed) << rate / MiB << " MiB/s";
    // Once it has been seen growing, within the shortest pace's worth.
    EXPECT_LE(paced, static_cast<std::uint64_t>(rate * 1.0)) << rate / MiB << " MiB/s";
  }
}

}  // namespace
}  // namespace yikes::test
