#include "browser/OwnPages.h"

#include <utility>

#include "support/Resources.h"

namespace yikes {

namespace {

std::string Escaped(const std::string& text) {
  gchar* escaped = g_markup_escape_text(text.c_str(), -1);
  std::string result = escaped;
  g_free(escaped);
  return result;
}

// The page's "{{name}}" replaced by `markup`, which is inserted as it is.
std::string Fill(std::string page, const std::string& name, const std::string& markup) {
  const std::string mark = "{{" + name + "}}";
  for (size_t at = page.find(mark); at != std::string::npos;
       at = page.find(mark, at + markup.size()))
    page.replace(at, mark.size(), markup);
  return page;
}

}  // namespace

bool IsOwnPage(const char* uri) { return uri != nullptr && g_str_has_prefix(uri, OwnScheme); }

std::string CrashedPage() { return ResourceText("pages/crashed.html"); }

std::string MemoryPage() { return ResourceText("pages/memory.html"); }

std::string RefusedPage(const std::string& address, GTlsCertificateFlags errors) {
  static const std::pair<GTlsCertificateFlags, const char*> reasons[] = {
      {G_TLS_CERTIFICATE_UNKNOWN_CA, "сертификат выдан неизвестным издателем"},
      {G_TLS_CERTIFICATE_BAD_IDENTITY, "сертификат выдан другому сайту"},
      {G_TLS_CERTIFICATE_NOT_ACTIVATED, "срок действия сертификата ещё не начался"},
      {G_TLS_CERTIFICATE_EXPIRED, "срок действия сертификата истёк"},
      {G_TLS_CERTIFICATE_REVOKED, "сертификат отозван"},
      {G_TLS_CERTIFICATE_INSECURE, "сертификат использует ненадёжный алгоритм"},
      {G_TLS_CERTIFICATE_GENERIC_ERROR, "сертификат не удалось проверить"},
  };
  std::string list;
  for (const auto& [flag, text] : reasons)
    if (errors & flag) list += "<li>" + std::string(text) + "</li>";
  if (list.empty()) list = "<li>сертификат не удалось проверить</li>";
  return Fill(Fill(ResourceText("pages/refused.html"), "address", Escaped(address)), "reasons",
              list);
}

}  // namespace yikes
