#pragma once
// The host of an address, the one reading of it that the program's parts share.
#include <string>

namespace yikes {

// The host as GLib parses the address: IPv6 without brackets, the case kept,
// an international name in its ASCII form; "" for an address without a host
// (about:, data:, file:///) or one that does not parse.
std::string AddressHost(const std::string& address);

// The host as the program names a page's site to the user, in its notices
// and the titles of the windows pages open: lower case, an international
// name in its ASCII form so that no look-alike letters pass for another
// site, IPv6 in brackets; "" for an address without a host.
std::string SiteName(const std::string& address);

}  // namespace yikes
