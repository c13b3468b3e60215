#pragma once
// Runs the actions' idle update once each time the main loop has nothing more
// urgent to do after something happened: an input event reached GTK, or an
// engine event reached a handler (Arm). Nothing happening means no runs, so
// the hook never spins the CPU.
#include <glib.h>

#include <functional>

#include "support/SourceId.h"

namespace yikes {

class TIdleUpdater {
 public:
  explicit TIdleUpdater(std::function<void()> update);
  ~TIdleUpdater();
  TIdleUpdater(const TIdleUpdater&) = delete;
  TIdleUpdater& operator=(const TIdleUpdater&) = delete;

  // Schedules one update at the lowest priority, if none is pending.
  void Arm();
  unsigned long Runs() const { return Runs_; }

 private:
  static gboolean Run(gpointer self) noexcept;

  // One frame at 60 Hz.
  static constexpr gint64 FrameUs = 16'667;

  std::function<void()> Update_;
  gint64 LastRunUs_ = G_MININT64 / 2;
  TSourceId Source_;
  unsigned long Runs_ = 0;
};

}  // namespace yikes
