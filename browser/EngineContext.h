#pragma once
// What the engine shares across the process: the one web context, its
// network session and sandbox, and the memory a page's process may take.
#include <webkit2/webkit2.h>

namespace yikes {

// What a page's content process may take. The engine frees what it can from
// a third of MemoryMb on; past KillFactor times MemoryMb the process is ended.
struct TEngineLimits {
  unsigned MemoryMb;
  double KillFactor;
  // How often the process is measured while its size holds; sooner while
  // it grows.
  double PollSeconds;
};

// A quarter of the machine's memory, ended at twice that, measured each second
// at rest.
TEngineLimits DefaultEngineLimits();
// For the context made after it; without a call, the default. The context is
// made with the first browser: later calls change nothing.
void SetEngineLimits(const TEngineLimits& limits);

// The one web context of the process: nothing kept between runs, content
// sandboxed, TLS errors never accepted, memory limited.
WebKitWebContext* SharedWebContext();

}  // namespace yikes
