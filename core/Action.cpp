#include "core/Action.h"

namespace yikes {

void TAction::SetEnabled(bool enabled) {
  if (enabled == Enabled_) return;
  Enabled_ = enabled;
  if (OnEnabledChanged) OnEnabledChanged(enabled);
}

void TAction::Update() {
  if (OnUpdate) OnUpdate();
}

bool TAction::Execute() {
  Update();
  if (!Enabled_) return false;
  if (OnExecute) OnExecute();
  return true;
}

}  // namespace yikes
