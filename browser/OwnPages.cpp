/*
 * Builds the HTML of the browser's own pages by filling the "{{name}}" marks of resource
 * templates, and sorts engine errors into the kinds that the failure page puts into words. A
 * failed load passes through FailureOf, whose result FailedPage turns into a reason; a refused
 * certificate goes to RefusedPage. Fill inserts raw markup, so text from outside has to be escaped
 * before it gets there. The functions keep no state between calls, and each page is returned as a
 * complete string for the caller to load.
 */
#include "browser/OwnPages.h"

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <utility>

#include "core/FileName.h"
#include "core/GLibHolders.h"
#include "support/Resources.h"

namespace yikes {

namespace {

// Quotes are escaped along with &, < and >, so the result also fits inside a quoted attribute, as
// the href in WordsPage needs. The text is read up to its first NUL.
std::string Escaped(const std::string& text) {
  return TGString(g_markup_escape_text(text.c_str(), -1)).Str();
}

// The page's "{{name}}" replaced by `markup`, which is inserted as it is.
std::string Fill(std::string page, const std::string& name, const std::string& markup) {
  const std::string mark = "{{" + name + "}}";
  // The search goes on behind the inserted markup, so markup holding its own mark cannot loop
  // forever. A later Fill for another name does look through it, which makes the order of fills
  // matter.
  for (size_t at = page.find(mark); at != std::string::npos;
       at = page.find(mark, at + markup.size()))
    page.replace(at, mark.size(), markup);
  return page;
}

// The start of a long text: an address may be a megabyte long.
std::string Cut(const std::string& text, size_t max) {
  // The limit is in bytes. Cut before escaping: a cut through "&amp;" would leave a broken entity.
  return text.size() > max ? Utf8Prefix(text, max) + "…" : text;
}

// An own page of the resources, in the pages' common style.
std::string OwnPage(const char* name) {
  return Fill(ResourceText(std::string("pages/") + name), "style", ResourceText("pages/own.css"));
}

// Takes a string GLib gave away.
std::string Owned(gchar* text) { return TGString(text).Str(); }

// A day in the user's calendar: "31.12.2025".
std::string Date(GDateTime* time) {
  // Takes over the caller's reference to `time` and releases it. Null gives an empty string, which
  // drops the row in RefusedPage. The day can differ from the certificate's own: 31 December 22:30
  // UTC reads as 1 January at UTC+3.
  if (time == nullptr) return {};
  GDateTime* local = g_date_time_to_local(time);
  std::string result = Owned(g_date_time_format(local, "%d.%m.%Y"));
  g_date_time_unref(local);
  g_date_time_unref(time);
  return result;
}

}  // namespace

// A prefix test, so the refused page's answers, with their query after the name, count as own
// addresses too.
bool IsOwnPage(const char* uri) { return uri != nullptr && g_str_has_prefix(uri, OwnScheme); }

std::string CrashedPage() { return OwnPage("crashed.html"); }

std::string MemoryPage() { return OwnPage("memory.html"); }

std::string StoppedPage() { return OwnPage("stopped.html"); }

std::string FailedPage(const std::string& address, TLoadFailure failure, const GError* error) {
  const char* domain = error != nullptr ? g_quark_to_string(error->domain) : nullptr;
  const std::string reason =
      LoadFailureText(failure, domain ? domain : "", error != nullptr ? error->code : 0);
  const std::string body = "<p>Не удалось открыть <b>" + Escaped(Cut(address, 2000)) +
                           "</b>.</p>\n<p id=\"reason\">" + Escaped(reason) +
                           "</p>\n<p class=\"note\">Проверьте адрес и подключение к сети (и "
                           "прокси-сервер, если он есть), затем нажмите «Обновить».</p>";
  // The body goes in last: an address containing "{{title}}" is shown as it is, since the titles
  // are already filled.
  return Fill(Fill(OwnPage("failed.html"), "title", "Страница не открылась"), "body", body);
}

std::string WordsPage(const std::string& words, const std::string& searchAddress) {
  // Only the words on show are shortened; the link keeps the whole search address, or it would
  // search for something else.
  const std::string shown = Escaped(Cut(words, 200));
  const std::string body =
      "<p>«" + shown +
      "» — не адрес сайта: в адресе не бывает пробелов, и в нём есть "
      "хотя бы одна точка, как в «yandex.ru».</p>\n<p><a id=\"search\" href=\"" +
      Escaped(searchAddress) + "\">Найти «" + shown + "» в интернете</a></p>";
  return Fill(Fill(OwnPage("failed.html"), "title", "Это не адрес сайта"), "body", body);
}

TLoadFailure FailureOf(const GError* error, const std::string& address, int redirects) {
  using enum TLoadFailure;
  // Codes are numbered anew in each domain, so every test below pairs a code with its domain.
  if (error == nullptr) return Other;
  if (error->domain == G_RESOLVER_ERROR)
    return error->code == G_RESOLVER_ERROR_TEMPORARY_FAILURE ? Unreachable : HostNotFound;
  if (error->domain == G_TLS_ERROR) return Secure;
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_CONNECTION_REFUSED:
        return Refused;
      // Closed before an answer ("terminated unexpectedly"), or reset.
      case G_IO_ERROR_PARTIAL_INPUT:
      // GLib gives this code and G_IO_ERROR_BROKEN_PIPE the same value, so a broken pipe lands
      // here as well.
      case G_IO_ERROR_CONNECTION_CLOSED:
      case G_IO_ERROR_NOT_CONNECTED:
        return ConnectionLost;
      case G_IO_ERROR_TIMED_OUT:
        return TimedOut;
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_NETWORK_UNREACHABLE:
        return Unreachable;
      case G_IO_ERROR_PROXY_FAILED:
      case G_IO_ERROR_PROXY_AUTH_FAILED:
      case G_IO_ERROR_PROXY_NEED_AUTH:
      case G_IO_ERROR_PROXY_NOT_ALLOWED:
        return Proxy;
      case G_IO_ERROR_NOT_FOUND:
        return FileNotFound;
      // Other I/O errors match none of the later domains and end as Other.
      default:
        break;
    }
  }
  if (error->domain == WEBKIT_POLICY_ERROR && error->code == WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI) {
    // The engine's word for a malformed address and for a scheme it has no
    // handler for alike.
    const char* scheme = g_uri_peek_scheme(address.c_str());
    // GLib returns the scheme in lower case, so "HTTP:" matches too. A web address the engine
    // cannot show is malformed, as is one without a scheme; "foo:bar" has a scheme nobody handles.
    const bool web =
        scheme != nullptr && (g_str_equal(scheme, "http") || g_str_equal(scheme, "https"));
    return web || scheme == nullptr ? BadAddress : UnsupportedScheme;
  }
  if (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL)
    return UnsupportedScheme;
  if (error->domain == WEBKIT_NETWORK_ERROR &&
      error->code == WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST)
    return FileNotFound;
  // The engine ends a redirect loop with an error of no domain (an empty name).
  const char* domain = g_quark_to_string(error->domain);
  // The count tells a loop from other nameless errors: after 20 redirects it is TooManyRedirects,
  // after 3 it is Other.
  if ((domain == nullptr || *domain == '\0') && redirects >= ManyRedirects) return TooManyRedirects;
  return Other;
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
  // The errors are a set of bits, so an expired certificate from an unknown issuer gets two lines.
  for (const auto& [flag, text] : reasons)
    if (refusal.Errors & flag) list += "<li>" + std::string(text) + "</li>";
  // Reached when no bit is set or none is in the table; the page still gives a reason.
  if (list.empty()) list = "<li>сертификат не удалось проверить</li>";

  // Without a certificate these stay empty, and filling their marks with nothing leaves the page
  // with no button to go on.
  std::string certificate, pass, note;
  if (refusal.Certificate != nullptr) {
    certificate = "<p>Сертификат сайта:</p><table>";
    // The value is inserted as markup, so names are escaped by the caller; an empty one gets no
    // row.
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
    // "<wbr>" is five characters, so the next search starts six past the colon. "AB:CD" has its
    // colon at 2 and becomes "AB:<wbr>CD", with the search resuming at the C, 8.
    for (size_t at = fingerprint.find(':'); at != std::string::npos;
         at = fingerprint.find(':', at + 6))
      fingerprint.insert(at + 1, "<wbr>");
    row("Отпечаток SHA-256", "<code id=\"fingerprint\">" + fingerprint + "</code>");
    certificate += "</table>";
    // Submits a=pass, the same pair RefusedAnswerAddress writes for "pass": change the two
    // together.
    pass =
        "<button id=\"pass\" type=\"submit\" name=\"a\" value=\"pass\">Всё равно открыть</button>";
    note = "<p class=\"note\">«Всё равно открыть» доверяет этому сертификату для сайта " +
           Escaped(refusal.Host) +
           " до закрытия браузера. Делайте так, только если знаете, "
           "почему сертификат не подтверждён.</p>";
  }
  // What comes from outside goes in last: no mark it holds is filled.
  std::string page = OwnPage("refused.html");
  page = Fill(page, "nonce", Escaped(refusal.Token));
  page = Fill(page, "pass", pass);
  page = Fill(page, "reasons", list);
  page = Fill(page, "note", note);
  page = Fill(page, "certificate", certificate);
  page = Fill(page, "host", Escaped(refusal.Host.empty() ? refusal.Address : refusal.Host));
  // Shortened: the buttons stay in view.
  return Fill(page, "address", Escaped(Cut(refusal.Address, 200)));
}

std::string RefusedAnswerAddress(const std::string& token, const char* answer) {
  // Both parts go in unencoded, so neither may hold characters with a meaning in a query, such as
  // & or #. Token "T1" and "leave" give "yikes-own:refused?n=T1&a=leave".
  return std::string(RefusedPageAddress) + "?n=" + token + "&a=" + answer;
}

// The certificate must not be null; RefusedPage checks before calling.
std::string CertificateFingerprint(GTlsCertificate* certificate) {
  GByteArray* der = nullptr;
  g_object_get(certificate, "certificate", &der, nullptr);
  if (der == nullptr) return {};
  // Hashed before the array is released, as the digest reads its bytes.
  const TGString hex(g_compute_checksum_for_data(G_CHECKSUM_SHA256, der->data, der->len));
  g_byte_array_unref(der);
  std::string result;
  // GLib writes the digest as 64 lower-case digits, taken two at a time: "0a1b…" becomes
  // "0A:1B:…", 32 pairs in 95 characters.
  for (const gchar* c = hex.Get(); c[0] != 0 && c[1] != 0; c += 2) {
    if (!result.empty()) result += ':';
    result += g_ascii_toupper(c[0]);
    result += g_ascii_toupper(c[1]);
  }
  return result;
}

}  // namespace yikes
