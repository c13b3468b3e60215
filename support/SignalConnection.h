#pragma once
// A handler connected to a GObject's signal for as long as the holder lives:
// disconnected when it goes, however the holder's owner ends. It keeps the
// object alive meanwhile, so the disconnect always finds it.
#include <glib-object.h>

#include <utility>

#include "support/ObjectRef.h"

namespace yikes {

class TSignalConnection {
 public:
  TSignalConnection() = default;
  // Connects `handler` to `instance`'s `signal`, with `data`; `after` runs
  // it after the default handler.
  TSignalConnection(gpointer instance, const char* signal, GCallback handler, gpointer data,
                    bool after = false);
  TSignalConnection(TSignalConnection&& other) noexcept
      : Object_(std::move(other.Object_)), Id_(std::exchange(other.Id_, 0)) {}
  TSignalConnection& operator=(TSignalConnection&& other) noexcept;
  ~TSignalConnection() { Disconnect(); }

  void Disconnect() noexcept;
  bool Connected() const { return Id_ != 0; }

 private:
  TObjectRef<GObject> Object_;
  gulong Id_ = 0;
};

}  // namespace yikes
