#include "core/ProgramLinks.h"

#include <glib.h>

#include <array>

#include "core/AddressFixUp.h"
#include "core/AddressShown.h"
#include "core/FileName.h"
#include "core/GLibHolders.h"

namespace yikes {

namespace {

// What the engine shows itself; its PDF viewer's pages and resources too.
constexpr std::array<std::string_view, 9> EngineSchemes = {
    "http",    "https", "file", "data", "blob", "about", "javascript", "webkit-pdfjs-viewer",
    "resource"};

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
  std::string shown = ShownText(text);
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
