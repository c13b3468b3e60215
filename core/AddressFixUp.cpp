#include "core/AddressFixUp.h"

#include <glib.h>

#include <array>
#include <cctype>
#include <string_view>

#include "core/GLibHolders.h"

namespace yikes {

namespace {

// Schemes written without "//" whose address may hold "user@host" after the
// colon; before "@", any other "word:" is a user name with a password.
constexpr std::array<std::string_view, 12> OpaqueSchemes = {
    "about", "data", "javascript", "magnet", "mailto", "news",
    "sip",   "sips", "sms",        "tel",    "urn",    "xmpp"};

// The end of an RFC 3986 scheme at the start of `text` (the index of its
// colon), or npos.
size_t SchemeEnd(const std::string& text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return std::string::npos;
  size_t i = 1;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') break;
    ++i;
  }
  return i < text.size() && text[i] == ':' ? i : std::string::npos;
}

bool HasScheme(const std::string& text) {
  const size_t colon = SchemeEnd(text);
  if (colon == std::string::npos) return false;
  // "host:port" and "host:port/path": a host with a port.
  size_t j = colon + 1;
  while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
  if (j > colon + 1 && (j == text.size() || text[j] == '/' || text[j] == '?' || text[j] == '#'))
    return false;
  // "user:pass@host/...": a host with a login, unless the scheme is one
  // whose addresses carry "@" without "//" (mailto:a@b).
  if (text.compare(colon + 1, 2, "//") != 0) {
    const size_t at = text.find('@', colon + 1);
    const size_t slash = text.find_first_of("/?#", colon + 1);
    if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
      std::string scheme = text.substr(0, colon);
      for (char& c : scheme) c = static_cast<char>(g_ascii_tolower(c));
      for (std::string_view known : OpaqueSchemes)
        if (scheme == known) return true;
      return false;
    }
  }
  return true;
}

}  // namespace

std::string TrimmedAddress(const std::string& typed) {
  // Blanks and control characters around an address are no part of it, as
  // for any URL; kept, they would land inside the host after "http://".
  const auto outside = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  size_t begin = 0, end = typed.size();
  while (begin < end && outside(typed[begin])) ++begin;
  while (end > begin && outside(typed[end - 1])) --end;
  return typed.substr(begin, end - begin);
}

namespace {

std::string FileAddress(const std::string& path) {
  return TGString(g_filename_to_uri(path.c_str(), nullptr, nullptr)).Str();
}

}  // namespace

std::string FixUpAddress(const std::string& typed) {
  const std::string text = TrimmedAddress(typed);
  if (text.empty()) return text;
  if (text[0] == '/') return FileAddress(text);
  if (text == "~" || text.starts_with("~/")) return FileAddress(g_get_home_dir() + text.substr(1));
  if (HasScheme(text)) return text;
  return "http://" + text;
}

bool IsSearchWords(const std::string& typed) {
  const std::string text = TrimmedAddress(typed);
  if (text.empty() || text[0] == '/' || text[0] == '~') return false;
  const size_t colon = SchemeEnd(text);
  if (colon != std::string::npos && text.compare(colon + 1, 2, "//") == 0) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) <= 0x20) return true;
  if (HasScheme(text)) return false;
  // The host: before any path, after any login, without its port.
  std::string host = text.substr(0, text.find_first_of("/?#"));
  if (const size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  if (host.starts_with('[') || host.find('.') != std::string::npos) return false;
  if (const size_t port = host.find(':'); port != std::string::npos) {
    const std::string digits = host.substr(port + 1);
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos)
      return false;
    host.erase(port);
  }
  return g_ascii_strcasecmp(host.c_str(), "localhost") != 0;
}

std::string AddressScheme(std::string_view address) {
  const std::string text(address);
  const size_t colon = SchemeEnd(text);
  if (colon == std::string::npos) return {};
  std::string scheme = text.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(g_ascii_tolower(c));
  return scheme;
}

bool IsScriptAddress(const std::string& address) {
  std::string scheme;
  for (char c : address) {
    if (c == '\t' || c == '\n' || c == '\r') continue;
    scheme += static_cast<char>(g_ascii_tolower(c));
    if (scheme.size() == 11) break;
  }
  return scheme == "javascript:";
}

}  // namespace yikes
