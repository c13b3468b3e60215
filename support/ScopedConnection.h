#pragma once
// A sigc++ connection that goes with its holder: disconnected when the
// holder goes, so a handler bound to an object never runs after it.
//
// A handler that captures `this` is held by one whenever it is connected to
// what `this` does not own: another window, a widget of a window
// description, a global (the default screen, the settings), a GLib source
// (an idle call, a timeout), an object handed on to be deleted later.
// Handlers on the object itself or on the children it owns are connected
// plainly: the signal goes with the object, before the handler could find
// it gone.
//
// In:    a connection.
// State: the connection, until it is disconnected or the holder goes.
// Out:   the disconnect.
#include <sigc++/connection.h>

#include <utility>

namespace yikes {

class TScopedConnection {
 public:
  TScopedConnection() = default;
  // Implicit: takes what connect() gives.
  TScopedConnection(sigc::connection connection) : Connection_(std::move(connection)) {}
  TScopedConnection(TScopedConnection&& other) noexcept
      : Connection_(std::exchange(other.Connection_, {})) {}
  TScopedConnection& operator=(TScopedConnection&& other) noexcept {
    if (this != &other) {
      Connection_.disconnect();
      Connection_ = std::exchange(other.Connection_, {});
    }
    return *this;
  }
  TScopedConnection(const TScopedConnection&) = delete;
  TScopedConnection& operator=(const TScopedConnection&) = delete;
  ~TScopedConnection() { Connection_.disconnect(); }

  void Disconnect() { Connection_.disconnect(); }
  // The connection ends by itself (a source's last call): forgotten, not
  // disconnected.
  void Ended() { Connection_ = sigc::connection(); }
  bool Connected() const { return Connection_.connected(); }

 private:
  sigc::connection Connection_;
};

}  // namespace yikes
