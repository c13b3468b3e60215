#pragma once
// Whether a frame is of the page's own site: only then may it bring up
// dialogs in the page's name.
#include <functional>
#include <string>

namespace yikes {

// A host's registrable domain ("login.example.co.uk" → "example.co.uk"), ""
// for a host without one (an IP address, "localhost", a public suffix).
using TBaseDomain = std::function<std::string(const std::string& host)>;

// Origins as a script reads them ("scheme://host[:port]", "null" for an
// opaque one). Of the same site: the same origin, the same host whatever the
// scheme and port, or hosts of the same registrable domain. An opaque origin
// (a sandboxed frame, a data: document) is of no site, the page's neither.
// `baseDomain` is asked only when the hosts differ.
bool SameSite(const std::string& frameOrigin, const std::string& topOrigin,
              const TBaseDomain& baseDomain);

}  // namespace yikes
