#include "core/AddressHost.h"

#include <glib.h>

#include <cstring>

#include "core/GLibHolders.h"

namespace yikes {

std::string AddressHost(const std::string& address) {
  GUri* uri = g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return {};
  const char* host = g_uri_get_host(uri);
  std::string result = host ? host : "";
  g_uri_unref(uri);
  return result;
}

std::string SiteName(const std::string& address) {
  const std::string host = AddressHost(address);
  if (host.empty()) return host;
  const TGString lower(g_ascii_strdown(host.c_str(), -1));
  // An IPv6 host keeps its brackets; appended piecewise, as GCC 12 at -O3
  // warns falsely (-Wrestrict) on "[" + host.
  const bool bracketed = std::strchr(lower.Get(), ':') != nullptr;
  std::string name;
  if (bracketed) name.append("[");
  name.append(lower.Get());
  if (bracketed) name.append("]");
  return name;
}

}  // namespace yikes
