#pragma once
// The host of an address, the one reading of it that the program's parts share.
#include <string>

namespace yikes {

// The host as GLib parses the address: IPv6 without brackets, the case kept,
// an international name in its ASCII form; "" for an address without a host
// (about:, data:, file:///) or one that does not parse.
std::string AddressHost(const std::string& address);

}  // namespace yikes
