#include "core/ProgramLinks.h"

#include <glib.h>

#include <array>

#include "core/AddressFixUp.h"
#include "core/FileName.h"
#include "core/GLibHolders.h"

namespace yikes {

namespace {

// What the engine shows itself; its PDF viewer's pages and resources too.
constexpr std::array<std::string_view, 9> EngineSchemes = {
    "http",    "https", "file", "data", "blob", "about", "javascript", "webkit-pdfjs-viewer",
    "resource"};

bool Hidden(gunichar c) {
  const GUnicodeType type = g_unichar_type(c);
  return type == G_UNICODE_CONTROL || type == G_UNICODE_FORMAT ||
         type == G_UNICODE_LINE_SEPARATOR || type == G_UNICODE_PARAGRAPH_SEPARATOR;
}

}  // namespace

bool ForOtherProgram(std::string_view address) {
  const std::string scheme = AddressScheme(address);
  if (scheme.empty()) return false;
  for (std::string_view own : EngineSchemes)
    if (scheme == own) return false;
  return true;
}

std::string LinkShown(std::string_view address) {
  const std::string raw(address);
  std::string text = raw;
  // Escapes that decode to valid text read as that text; "%00" and the like
  // would not, and stay as they are.
  if (const TGString decoded(g_uri_unescape_string(raw.c_str(), nullptr)); decoded)
    if (g_utf8_validate(decoded.Get(), -1, nullptr)) text = decoded.Str();
  const TGString valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  std::string shown;
  for (const char* p = valid.Get(); *p != '\0'; p = g_utf8_next_char(p))
    if (!Hidden(g_utf8_get_char(p))) shown.append(p, static_cast<size_t>(g_utf8_next_char(p) - p));
  if (shown.size() > MaxLinkShownBytes) shown = Utf8Prefix(shown, MaxLinkShownBytes) + "…";
  return shown;
}

std::string HandOverTitle(const std::string& host) {
  return host.empty() ? "Ссылка на другую программу" : "Ссылка со страницы " + host;
}

std::string HandOverQuestion(const std::string& program) {
  return "Открыть ссылку в программе «" + program + "»?";
}

std::string NoProgramText(const std::string& scheme) {
  return "Для ссылок «" + scheme + ":» не задана программа";
}

std::string ProgramFailedText(const std::string& program) {
  return "Программа «" + program + "» не запустилась";
}

}  // namespace yikes
