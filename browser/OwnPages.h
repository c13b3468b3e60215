#pragma once
// The browser's own pages, from the resources: shown in the view under an
// address no page can link to.
#include <gio/gio.h>

#include <string>

#include "core/LoadFailure.h"

namespace yikes {

// Where the own pages stand. Not a scheme the engine can load, so no page can
// reach one by a link.
inline constexpr const char* OwnScheme = "yikes-own:";
inline constexpr const char* CrashedPageAddress = "yikes-own:crashed";
inline constexpr const char* RefusedPageAddress = "yikes-own:refused";
inline constexpr const char* MemoryPageAddress = "yikes-own:memory";
inline constexpr const char* StoppedPageAddress = "yikes-own:stopped";
inline constexpr const char* FailedPageAddress = "yikes-own:failed";

bool IsOwnPage(const char* uri);

// After the content process died.
std::string CrashedPage();
// After the content process was ended for using too much memory.
std::string MemoryPage();
// After a page was stopped for not answering or for hindering the window.
std::string StoppedPage();
// A load that failed (no such host, no connection, an unknown scheme…): the
// address and why, in Russian.
std::string FailedPage(const std::string& address, TLoadFailure failure, const GError* error);
// What the user typed was words, not an address: a link to search the web
// for them at `searchAddress`.
std::string WordsPage(const std::string& words, const std::string& searchAddress);
// The kind of a failed load of `address` by the engine's error; `redirects`:
// how many redirects the load had followed, ManyRedirects or more for a
// loop (the engine gives up at 20).
inline constexpr int ManyRedirects = 10;
TLoadFailure FailureOf(const GError* error, const std::string& address, int redirects);
// A load the engine refused for its certificate, and how the page answers.
struct TRefusal {
  std::string Address;
  std::string Host;
  GTlsCertificate* Certificate;  // not owned; may be null
  GTlsCertificateFlags Errors;
  // Carried by the page's answers; without it no answer counts.
  std::string Token;
};

// The page for a refused certificate: what is wrong, the host, the
// certificate's fingerprint, and the buttons to leave (the default) or to go
// on all the same (only with a certificate to allow).
std::string RefusedPage(const TRefusal& refusal);
// The address the refused page's button loads with `token` to give `answer`
// ("leave" or "pass"); decided by the browser, never loaded.
std::string RefusedAnswerAddress(const std::string& token, const char* answer);

// The SHA-256 of the certificate's DER as colon-separated upper-case hex
// pairs; empty when it has none.
std::string CertificateFingerprint(GTlsCertificate* certificate);

}  // namespace yikes
