#include "core/AddressShown.h"

#include <glib.h>

#include <algorithm>
#include <cctype>

#include "core/FileName.h"
#include "core/GLibHolders.h"

namespace yikes {

namespace {

bool Hidden(gunichar c) {
  const GUnicodeType type = g_unichar_type(c);
  return type == G_UNICODE_CONTROL || type == G_UNICODE_FORMAT ||
         type == G_UNICODE_LINE_SEPARATOR || type == G_UNICODE_PARAGRAPH_SEPARATOR;
}

// Bytes enough for so many characters; more are never read.
constexpr size_t MaxCharBytes = 4;

size_t Chars(const std::string& text) {
  return static_cast<size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
}

// The first `chars` characters of `text` as shown, then "…" if there were
// more.
std::string Head(std::string_view text, size_t chars) {
  std::string shown = ShownText(text.substr(0, chars * MaxCharBytes));
  bool cut = text.size() > chars * MaxCharBytes;
  if (Chars(shown) > chars) {
    shown.resize(static_cast<size_t>(
        g_utf8_offset_to_pointer(shown.c_str(), static_cast<glong>(chars)) - shown.c_str()));
    cut = true;
  }
  return cut ? shown.append("…") : shown;
}

// The last `chars` characters of `text` as shown, after "…" if there were
// more.
std::string Tail(std::string_view text, size_t chars) {
  const bool longer = text.size() > chars * MaxCharBytes;
  std::string shown = ShownText(longer ? text.substr(text.size() - chars * MaxCharBytes) : text);
  const size_t count = Chars(shown);
  if (count > chars)
    shown.erase(0, static_cast<size_t>(
                       g_utf8_offset_to_pointer(shown.c_str(), static_cast<glong>(count - chars)) -
                       shown.c_str()));
  if (!longer && count <= chars) return shown;
  // Appended piecewise: GCC 12 at -O3 warns falsely (-Wrestrict) on "…" + text.
  std::string cut("…");
  return cut.append(shown);
}

// A scheme is a letter, then letters, digits, '+', '-', '.'.
bool IsScheme(std::string_view text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'))
      return false;
  return true;
}

// The host as the address box shows it.
std::string ShownHost(std::string_view host) {
  // Megabytes of a name: only so much of its end is read.
  const bool longer = host.size() > MaxLinkHostChars * MaxCharBytes;
  if (longer) host.remove_prefix(host.size() - MaxLinkHostChars * MaxCharBytes);
  std::string name(host);
  for (char& c : name) c = g_ascii_tolower(c);
  if (!g_str_is_ascii(name.c_str()) &&
      g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr))
    if (const TGString ascii(g_hostname_to_ascii(name.c_str())); ascii) name = ascii.Str();
  const std::string shown = Tail(name, MaxLinkHostChars);
  if (!longer || shown.starts_with("…")) return shown;
  std::string cut("…");
  return cut.append(shown);
}

}  // namespace

std::string ShownText(std::string_view text) {
  if (text.empty()) return {};
  const TGString valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  std::string shown;
  for (const char* p = valid.Get(); *p != '\0'; p = g_utf8_next_char(p))
    if (!Hidden(g_utf8_get_char(p))) shown.append(p, static_cast<size_t>(g_utf8_next_char(p) - p));
  return shown;
}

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

THoveredLink HoveredLink(std::string_view link) {
  // No scheme is this long: none that has a host, at least.
  constexpr size_t MaxSchemeBytes = 32;
  const size_t scheme = link.find(':');
  if (scheme == std::string_view::npos || scheme > MaxSchemeBytes ||
      !IsScheme(link.substr(0, scheme)) || link.substr(scheme, 3) != "://")
    return {"", Head(link, MaxLinkRestChars)};
  // The authority ends as it does for the address box; its last '@' ends
  // the user-info.
  const size_t start = scheme + 3;
  const size_t end = std::min(link.find_first_of("/?#\\", start), link.size());
  std::string_view host = link.substr(start, end - start);
  if (const size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  // The port: what follows the last ':' past an IPv6 address's brackets.
  std::string_view port;
  if (const size_t colon = host.rfind(':');
      colon != std::string_view::npos && host.find(']', colon) == std::string_view::npos) {
    port = host.substr(colon);
    host = host.substr(0, colon);
  }
  const std::string name =
      TGString(g_ascii_strdown(link.data(), static_cast<gssize>(scheme))).Str();
  if (host.empty()) {
    std::string whole = name;
    return {"", Head(whole.append("://").append(Head(link.substr(end), MaxLinkRestChars)),
                     MaxLinkRestChars)};
  }
  std::string site;
  if (name != "http" && name != "https") site.append(name).append("://");
  site.append(ShownHost(host)).append(Head(port, 6));
  return {site, Head(link.substr(end), MaxLinkRestChars)};
}

}  // namespace yikes
