#pragma once
// The title of a window a page opened, as the window may show it: the page
// names itself, but must not pass for the browser's main window nor turn its
// site's name around.
#include <string>

namespace yikes {

// `title` without the bidirectional controls (embeddings, overrides,
// isolates, the direction marks); when nothing visible is left, or only the
// program's own name, the host of `address` stands in, else the address
// (cleaned too), else «Новое окно».
std::string PageWindowTitle(const std::string& title, const std::string& address);

}  // namespace yikes
