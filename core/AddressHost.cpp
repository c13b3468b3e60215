#include "core/AddressHost.h"

#include <glib.h>

namespace yikes {

std::string AddressHost(const std::string& address) {
  GUri* uri = g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return {};
  const char* host = g_uri_get_host(uri);
  std::string result = host ? host : "";
  g_uri_unref(uri);
  return result;
}

}  // namespace yikes
