/*
 * Turns the growth between two looks at a process into the wait before the next.
 */
#include "core/MemoryPace.h"

#include <algorithm>

namespace yikes {

double NextLook(const TMemoryLook& before, const TMemoryLook& now, std::uint64_t limit, double rest,
                double shortest) {
  if (now.Bytes >= limit) return 0;
  const double elapsed = now.Seconds - before.Seconds;
  if (now.Bytes <= before.Bytes || elapsed <= 0) return rest;
  const double rate = static_cast<double>(now.Bytes - before.Bytes) / elapsed;
  const double reached = static_cast<double>(limit - now.Bytes) / rate;
  // With 100 MB left at 50 MB/s the limit is 2 s off, so the wait is 0.5 s. The inner min keeps
  // clamp's lower bound from passing `rest`.
  return std::clamp(reached / 4, std::min(shortest, rest), rest);
}

}  // namespace yikes
