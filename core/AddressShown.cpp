#include "core/AddressShown.h"

#include <cctype>

#include "core/FileName.h"

namespace yikes {

std::string KeptAddress(std::string_view address) {
  if (address.size() <= MaxAddressBytes) return std::string(address);
  return Utf8Prefix(std::string(address.substr(0, MaxAddressBytes)), MaxAddressBytes) + "…";
}

std::string WithoutUserInfo(std::string_view address) {
  const size_t scheme = address.find("://");
  if (scheme == std::string_view::npos) return std::string(address);
  // A scheme is letters, digits, '+', '-', '.'; anything else before "://"
  // makes it no authority at all.
  for (char c : address.substr(0, scheme))
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'))
      return std::string(address);
  const size_t start = scheme + 3;
  const size_t end = address.find_first_of("/?#\\", start);
  const std::string_view authority =
      address.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  const size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(address);
  std::string shown(address.substr(0, start));
  shown += address.substr(start + at + 1);
  return shown;
}

}  // namespace yikes
