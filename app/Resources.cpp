/*
 * Registers the compiled-in resources once per process.
 */
#include "app/Resources.h"

#include <mutex>

extern "C" void yikes_register_resource(void);

namespace yikes {

void RegisterResources() {
  static std::once_flag once;
  // Concurrent callers block until the first finishes.
  std::call_once(once, [] { yikes_register_resource(); });
}

}  // namespace yikes
