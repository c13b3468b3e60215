#pragma once
// What of an address the window keeps and shows. A page picks its addresses
// (a fragment of megabytes, a user-info part posing as another site): the
// window keeps a bounded, honest text of them.
#include <cstddef>
#include <string>
#include <string_view>

namespace yikes {

// Longer addresses are kept cut, visibly, in the history, the list and the
// display: a page must not freeze or bloat the window with one.
inline constexpr size_t MaxAddressBytes = 4096;

// `address` as the window keeps it: whole up to MaxAddressBytes, else its
// first bytes (whole characters) and "…".
std::string KeptAddress(std::string_view address);

// `address` without the user-info part of its authority ("user:pw@"), which
// can pose as another site's name: http://www.bank.example:login@evil.example/
// shows as http://evil.example/.
std::string WithoutUserInfo(std::string_view address);

}  // namespace yikes
