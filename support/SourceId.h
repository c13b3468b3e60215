#pragma once
// A GLib source (a timeout, an idle call) of ours: removed when the holder
// goes, so it never calls into an object that has gone.
#include <glib-unix.h>
#include <glib.h>

#include <utility>

namespace yikes {

class TSourceId {
 public:
  TSourceId() = default;
  TSourceId(const TSourceId&) = delete;
  TSourceId& operator=(const TSourceId&) = delete;
  ~TSourceId() { Remove(); }

  // A timeout of `ms` calling `callback` with `data`; any earlier one goes.
  void Timeout(guint ms, GSourceFunc callback, gpointer data, int priority = G_PRIORITY_DEFAULT) {
    Remove();
    Id_ = g_timeout_add_full(priority, ms, callback, data, nullptr);
  }
  // A call of `callback` with `data` once nothing more urgent is left.
  void Idle(GSourceFunc callback, gpointer data, int priority = G_PRIORITY_DEFAULT_IDLE) {
    Remove();
    Id_ = g_idle_add_full(priority, callback, data, nullptr);
  }
  // A call of `callback` with `data` on each delivery of the Unix signal
  // `signum`, from the loop.
  void UnixSignal(int signum, GSourceFunc callback, gpointer data) {
    Remove();
    Id_ = g_unix_signal_add(signum, callback, data);
  }
  void Remove() {
    if (Id_ != 0) g_source_remove(std::exchange(Id_, 0));
  }
  // The source ended by itself (its callback returned G_SOURCE_REMOVE).
  void Ended() { Id_ = 0; }
  bool Active() const { return Id_ != 0; }

 private:
  guint Id_ = 0;
};

}  // namespace yikes
