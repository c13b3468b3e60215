#include "core/FullScreenNotice.h"

#include "core/AddressHost.h"

namespace yikes {

namespace {

// The page's site as the notices name it.
std::string NoticeSite(const std::string& address) {
  const std::string site = SiteName(address);
  return site.empty() ? "Страница" : site;
}

}  // namespace

std::string FullScreenNotice(const std::string& address) {
  return NoticeSite(address) + " — во весь экран. Выход: Esc";
}

std::string PointerLockNotice(const std::string& address) {
  return NoticeSite(address) + " — указатель скрыт. Esc — вернуть указатель";
}

}  // namespace yikes
