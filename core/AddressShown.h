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

// `text` as valid UTF-8 (a bad byte as U+FFFD) without the characters that
// show nothing, or something that is not there: controls, and the invisible
// format characters (the direction overrides among them).
std::string ShownText(std::string_view text);

// What the preview of a link under the pointer shows of it, site first.
struct THoveredLink {
  // The host as the address box shows it (no user-info, lower case, an
  // international name in its ASCII form, IPv6 in brackets) with its port;
  // "scheme://" before it for a scheme other than http and https; "" for a
  // link without a host. Never cut, but for a host longer than any name can
  // be: then its end, where the site's own name is, after "…".
  std::string Site;
  // What follows the site (path, query, fragment), or the whole link when it
  // has no host: its first MaxLinkRestChars characters, then "…" if more.
  std::string Rest;
  bool operator==(const THoveredLink&) const = default;
};

inline constexpr size_t MaxLinkHostChars = 253;
inline constexpr size_t MaxLinkRestChars = 200;

// `link` as its preview shows it. A page picks its links, megabytes long
// if it likes: nothing of `link` is copied but the bounded parts shown, and
// no control or invisible format character (a direction override) is.
THoveredLink HoveredLink(std::string_view link);

}  // namespace yikes
