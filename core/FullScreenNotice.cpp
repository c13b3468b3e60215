#include "core/FullScreenNotice.h"

#include <glib.h>

#include <cstring>

#include "core/AddressHost.h"
#include "core/GLibHolders.h"

namespace yikes {

namespace {

// The page's site as the notices name it.
std::string NoticeSite(const std::string& address) {
  std::string host = AddressHost(address);
  if (host.empty()) {
    host = "Страница";
  } else {
    TGString lower(g_ascii_strdown(host.c_str(), -1));
    host.clear();
    // An IPv6 host keeps its brackets; appended piecewise, as GCC 12 at -O3
    // warns falsely (-Wrestrict) on "[" + host.
    const bool bracketed = std::strchr(lower.Get(), ':') != nullptr;
    if (bracketed) host.append("[");
    host.append(lower.Get());
    if (bracketed) host.append("]");
  }
  return host;
}

}  // namespace

std::string FullScreenNotice(const std::string& address) {
  return NoticeSite(address) + " — во весь экран. Выход: Esc";
}

std::string PointerLockNotice(const std::string& address) {
  return NoticeSite(address) + " — указатель скрыт. Esc — вернуть указатель";
}

}  // namespace yikes
