#pragma once
// A command that several controls offer. The action owns the Enabled state;
// the toolkit's action mirrors it through OnEnabledChanged. Availability is
// pulled by OnUpdate at idle time, when a menu opens and right before Execute.
#include <functional>

namespace yikes {

class TAction {
 public:
  explicit TAction(bool enabled = true) : Enabled_(enabled) {}

  bool Enabled() const { return Enabled_; }
  void SetEnabled(bool enabled);

  // Runs the update handler, if any.
  void Update();
  // Updates first, then executes only if still enabled. Returns whether it ran.
  bool Execute();

  std::function<void()> OnExecute;
  std::function<void()> OnUpdate;
  std::function<void(bool)> OnEnabledChanged;

 private:
  bool Enabled_;
};

}  // namespace yikes
