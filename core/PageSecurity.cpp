/*
 * Sorts a page's address by scheme into the kind of sign it gets, and gives that sign its words.
 */
#include "core/PageSecurity.h"

#include <cctype>

namespace yikes {

namespace {

bool HasScheme(std::string_view uri, std::string_view scheme) {
  // The colon must follow the scheme at once, so "https:" does not pass for "http". The length
  // test comes first to keep the index in range.
  if (uri.size() <= scheme.size() || uri[scheme.size()] != ':') return false;
  // Only the address is lowered, so `scheme` must be given in lower case.
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(uri[i])) != scheme[i]) return false;
  return true;
}

}  // namespace

TPageSecurity SecurityOf(std::string_view uri, bool certificateErrors) {
  // Certificate errors count for https alone.
  if (HasScheme(uri, "https"))
    return certificateErrors ? TPageSecurity::PassedByHand : TPageSecurity::Secure;
  if (HasScheme(uri, "http")) return TPageSecurity::Plain;
  return TPageSecurity::None;
}

const char* SecurityText(TPageSecurity security) {
  switch (security) {
    case TPageSecurity::Secure:
      return "Защищённое соединение: страницу не прочесть и не подменить по дороге";
    case TPageSecurity::Plain:
      return "Соединение не защищено: по дороге страницу могут прочесть и подменить";
    case TPageSecurity::PassedByHand:
      return "Сертификат сайта не прошёл проверку, страница открыта по вашему решению";
    case TPageSecurity::None:
      break;
  }
  return "";
}

}  // namespace yikes
