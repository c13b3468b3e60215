#include "core/FrameSite.h"

#include <glib.h>

#include "core/AddressHost.h"

namespace yikes {

namespace {

bool SameName(const std::string& a, const std::string& b) {
  return g_ascii_strcasecmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

bool SameSite(const std::string& frameOrigin, const std::string& topOrigin,
              const TBaseDomain& baseDomain) {
  // Every opaque origin is one of its own, whatever it reads.
  if (frameOrigin.empty() || frameOrigin == "null" || topOrigin == "null") return false;
  // Hostless ones too (file://): by the whole origin.
  if (frameOrigin == topOrigin) return true;
  const std::string frameHost = AddressHost(frameOrigin), topHost = AddressHost(topOrigin);
  if (frameHost.empty() || topHost.empty()) return false;
  if (SameName(frameHost, topHost)) return true;
  const std::string frameBase = baseDomain(frameHost);
  return !frameBase.empty() && SameName(frameBase, baseDomain(topHost));
}

}  // namespace yikes
