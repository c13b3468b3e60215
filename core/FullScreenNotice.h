#pragma once
// The notices over a page that has taken the whole screen or the pointer:
// whose page it is and how to get back, since no bar of the browser is left
// to tell, or no pointer to reach one.
//
// In:    the address of the page on screen.
// State: none.
// Out:   the notices' texts, «<host> — во весь экран. Выход: Esc» and
//        «<host> — указатель скрыт. Esc — вернуть указатель».
#include <string>

namespace yikes {

// The host alone (no scheme, port, user or path), lower case, an
// international name in its ASCII form so that no look-alike letters pass
// for another site, IPv6 in brackets; «Страница» for an address with no host.
std::string FullScreenNotice(const std::string& address);
std::string PointerLockNotice(const std::string& address);

}  // namespace yikes
