#include "support/SignalConnection.h"

namespace yikes {

TSignalConnection::TSignalConnection(gpointer instance, const char* signal, GCallback handler,
                                     gpointer data, bool after)
    : Object_(G_OBJECT(instance)),
      Id_(g_signal_connect_data(instance, signal, handler, data, nullptr,
                                after ? G_CONNECT_AFTER : GConnectFlags(0))) {}

TSignalConnection& TSignalConnection::operator=(TSignalConnection&& other) noexcept {
  if (this != &other) {
    Disconnect();
    Object_ = std::move(other.Object_);
    Id_ = std::exchange(other.Id_, 0);
  }
  return *this;
}

void TSignalConnection::Disconnect() noexcept {
  if (Id_ != 0 && g_signal_handler_is_connected(Object_.Get(), Id_))
    g_signal_handler_disconnect(Object_.Get(), Id_);
  Id_ = 0;
  Object_.Reset();
}

}  // namespace yikes
