#pragma once
// The notice over a page that has taken the whole screen: whose page it is
// and how to leave, since no bar of the browser is left to tell.
//
// In:    the address of the page on screen.
// State: none.
// Out:   the notice's text, «<host> — во весь экран. Выход: Esc».
#include <string>

namespace yikes {

// The host alone (no scheme, port, user or path), lower case, an
// international name in its ASCII form so that no look-alike letters pass
// for another site, IPv6 in brackets; «Страница» for an address with no host.
std::string FullScreenNotice(const std::string& address);

}  // namespace yikes
