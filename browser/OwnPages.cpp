#include "browser/OwnPages.h"

#include <utility>

#include "core/FileName.h"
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

// Takes a string GLib gave away.
std::string Owned(gchar* text) {
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

// A day in the user's calendar: "31.12.2025".
std::string Date(GDateTime* time) {
  if (time == nullptr) return {};
  GDateTime* local = g_date_time_to_local(time);
  std::string result = Owned(g_date_time_format(local, "%d.%m.%Y"));
  g_date_time_unref(local);
  g_date_time_unref(time);
  return result;
}

}  // namespace

bool IsOwnPage(const char* uri) { return uri != nullptr && g_str_has_prefix(uri, OwnScheme); }

std::string CrashedPage() { return ResourceText("pages/crashed.html"); }

std::string MemoryPage() { return ResourceText("pages/memory.html"); }

std::string StoppedPage() { return ResourceText("pages/stopped.html"); }

std::string FailedPage(const std::string& address, const std::string& reason) {
  // An address may be a megabyte long; the start of it says enough.
  constexpr size_t MaxShown = 2000;
  const std::string shown =
      address.size() > MaxShown ? Utf8Prefix(address, MaxShown) + "…" : address;
  return Fill(Fill(ResourceText("pages/failed.html"), "address", Escaped(shown)), "reason",
              Escaped(reason));
}

std::string RefusedPage(const TRefusal& refusal) {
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
    if (refusal.Errors & flag) list += "<li>" + std::string(text) + "</li>";
  if (list.empty()) list = "<li>сертификат не удалось проверить</li>";

  std::string certificate, pass;
  if (refusal.Certificate != nullptr) {
    certificate = "<p>Сертификат сайта:</p><table>";
    auto row = [&](const char* name, const std::string& value) {
      if (!value.empty())
        certificate += "<tr><td>" + std::string(name) + "</td><td>" + value + "</td></tr>";
    };
    row("Кому выдан", Escaped(Owned(g_tls_certificate_get_subject_name(refusal.Certificate))));
    row("Кем выдан", Escaped(Owned(g_tls_certificate_get_issuer_name(refusal.Certificate))));
    row("Действителен с", Date(g_tls_certificate_get_not_valid_before(refusal.Certificate)));
    row("Действителен до", Date(g_tls_certificate_get_not_valid_after(refusal.Certificate)));
    // Long: it may wrap, but only between pairs.
    std::string fingerprint = CertificateFingerprint(refusal.Certificate);
    for (size_t at = fingerprint.find(':'); at != std::string::npos;
         at = fingerprint.find(':', at + 6))
      fingerprint.insert(at + 1, "<wbr>");
    row("Отпечаток SHA-256", "<code id=\"fingerprint\">" + fingerprint + "</code>");
    certificate += "</table>";
    pass =
        "<button id=\"pass\" type=\"submit\" name=\"a\" value=\"pass\">Всё равно открыть</button>"
        "<p>«Всё равно открыть» доверяет этому сертификату для сайта " +
        Escaped(refusal.Host) +
        " до закрытия браузера. Делайте так, только если знаете, "
        "почему сертификат не подтверждён.</p>";
  }
  std::string page = ResourceText("pages/refused.html");
  page = Fill(page, "address", Escaped(refusal.Address));
  page = Fill(page, "host", Escaped(refusal.Host.empty() ? refusal.Address : refusal.Host));
  page = Fill(page, "reasons", list);
  page = Fill(page, "certificate", certificate);
  page = Fill(page, "nonce", Escaped(refusal.Token));
  return Fill(page, "pass", pass);
}

std::string RefusedAnswerAddress(const std::string& token, const char* answer) {
  return std::string(RefusedPageAddress) + "?n=" + token + "&a=" + answer;
}

std::string CertificateFingerprint(GTlsCertificate* certificate) {
  GByteArray* der = nullptr;
  g_object_get(certificate, "certificate", &der, nullptr);
  if (der == nullptr) return {};
  gchar* hex = g_compute_checksum_for_data(G_CHECKSUM_SHA256, der->data, der->len);
  g_byte_array_unref(der);
  std::string result;
  for (const gchar* c = hex; c[0] != 0 && c[1] != 0; c += 2) {
    if (!result.empty()) result += ':';
    result += g_ascii_toupper(c[0]);
    result += g_ascii_toupper(c[1]);
  }
  g_free(hex);
  return result;
}

}  // namespace yikes
