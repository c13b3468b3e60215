#pragma once
// The title of a window a page opened, as the window may show it: the page
// names itself, but must not pass for the browser's main window, nor turn its
// site's name around, nor name another site's address as its own: the
// window's own site comes first.
#include <string>

namespace yikes {

// «<site>: <title>», the site that of `address` as SiteName gives it
// («Страница» for an address without a host), the title without the
// bidirectional controls (embeddings, overrides, isolates, the direction
// marks); when nothing visible is left of the title, or only the program's
// own name, the site alone stands in, else the address (cleaned too), else
// «Новое окно».
std::string PageWindowTitle(const std::string& title, const std::string& address);

}  // namespace yikes
