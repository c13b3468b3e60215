#include "support/DeleteLater.h"

#include <utility>

namespace yikes {

TDeleteLater::~TDeleteLater() {
  Idle_.Disconnect();
  Sweep();
}

void TDeleteLater::Keep(std::shared_ptr<void> object) {
  Waiting_.push_back(std::move(object));
  // Not marked noexcept: sigc++ then misreads the result; Sweep throws nothing.
  if (!Idle_.Connected())
    Idle_ = Glib::signal_idle().connect([this]() -> bool {
      // Ends with this call: what a destructor hands over waits for another.
      Idle_.Ended();
      Sweep();
      return false;
    });
}

void TDeleteLater::Sweep() noexcept {
  // A destructor may hand over more: those wait for the next sweep.
  std::vector<std::shared_ptr<void>> waiting;
  waiting.swap(Waiting_);
  waiting.clear();
}

TDeleteLater& ProcessBin() {
  // Never destroyed: what still waits at exit goes with the process.
  static auto* bin = new TDeleteLater;
  return *bin;
}

}  // namespace yikes
