#pragma once
// How often a page's content process is measured against the memory limit:
// at a resting pace while it keeps its size, sooner while it grows, so a
// runaway page is caught before it outruns the limit by much.
#include <cstdint>

namespace yikes {

struct TMemoryLook {
  std::uint64_t Bytes;  // what the process held at the look
  double Seconds;       // when, on a monotonic clock
};

// Seconds to the next look at a process seen at `before` and then at `now`:
// `rest` while it does not grow, else a quarter of the time it would take at
// its latest rate to reach `limit`, never under `shortest`. Zero once it has.
double NextLook(const TMemoryLook& before, const TMemoryLook& now, std::uint64_t limit, double rest,
                double shortest = 0.05);

}  // namespace yikes
