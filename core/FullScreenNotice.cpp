#include "core/FullScreenNotice.h"

#include <glib.h>

#include "core/AddressHost.h"
#include "core/GLibHolders.h"

namespace yikes {

std::string FullScreenNotice(const std::string& address) {
  std::string host = AddressHost(address);
  if (host.empty()) {
    host = "Страница";
  } else {
    TGString lower(g_ascii_strdown(host.c_str(), -1));
    host = lower.Get();
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
  }
  return host + " — во весь экран. Выход: Esc";
}

}  // namespace yikes
