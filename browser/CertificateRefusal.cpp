#include "browser/CertificateRefusal.h"

#include <sys/random.h>

#include <cstring>
#include <stdexcept>

#include "browser/OwnPages.h"
#include "core/AddressHost.h"

namespace yikes {

namespace {

// 128 bits from the kernel's generator: a page cannot guess them.
std::string NewToken() {
  unsigned char bytes[16];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
    throw std::runtime_error("Не удалось получить случайные числа");
  static const char digits[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token += digits[b >> 4];
    token += digits[b & 15];
  }
  return token;
}

}  // namespace

// The engine opens a connection ahead of a navigation while it asks the
// policy; when that connection's certificate is refused, the navigation that
// took the connection over fails as cancelled, with no word of the
// certificate. Loaded again, it mostly gets its own connection and its own
// refusal; a few tries at most.
constexpr int MaxRetries = 3;

bool TCertificateRefusal::Retry(WebKitWebView* view, WebKitLoadEvent event, const char* uri,
                                const GError* error) {
  // A cancel of the user's or the page's is the engine's own error, never this.
  if (event != WEBKIT_LOAD_STARTED || uri == nullptr || !g_str_has_prefix(uri, "https:") ||
      !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
    return false;
  if (Retried_ != uri) {
    Retried_ = uri;
    Retries_ = 0;
  }
  if (Retries_ >= MaxRetries) return false;
  ++Retries_;
  webkit_web_view_load_uri(view, uri);
  return true;
}

void TCertificateRefusal::Forget() {
  Token_.clear();
  Certificate_.Reset();
}

std::string TCertificateRefusal::Refuse(WebKitWebView* view, const std::string& address,
                                        GTlsCertificate* certificate, GTlsCertificateFlags errors) {
  Forget();
  Retried_.clear();
  // The load never committed: the list's current page is the one on screen,
  // unless that is an earlier refusal not answered, which leaves to where it
  // would have.
  WebKitBackForwardListItem* current =
      webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(view));
  const char* shown = current ? webkit_back_forward_list_item_get_uri(current) : nullptr;
  if (shown == nullptr)
    Before_.clear();
  else if (!IsOwnPage(shown))
    Before_ = shown;
  Address_ = address;
  Host_ = AddressHost(address);
  Token_ = NewToken();
  if (certificate != nullptr && !Host_.empty()) Certificate_ = TObjectRef(certificate);
  return RefusedPage({Address_, Host_, Certificate_.Get(), errors, Token_});
}

bool TCertificateRefusal::Decide(WebKitWebView* view, WebKitNavigationPolicyDecision* decision) {
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(decision);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string prefix = std::string(RefusedPageAddress) + "?";
  if (uri == nullptr || std::strncmp(uri, prefix.c_str(), prefix.size()) != 0) return false;
  webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));

  // Only the refused page on screen, its form, a press of the user's, its token.
  const char* current = webkit_web_view_get_uri(view);
  if (Token_.empty() || current == nullptr || std::strcmp(current, RefusedPageAddress) != 0 ||
      webkit_navigation_action_get_navigation_type(action) !=
          WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED ||
      !webkit_navigation_action_is_user_gesture(action))
    return true;
  const bool pass = uri == RefusedAnswerAddress(Token_, "pass");
  const bool leave = uri == RefusedAnswerAddress(Token_, "leave");
  if (!pass && !leave) return true;

  // Once only: the page is going.
  const std::string address = pass ? Address_ : Before_.empty() ? "about:blank" : Before_;
  if (pass) {
    if (!Certificate_) return true;
    webkit_web_context_allow_tls_certificate_for_host(webkit_web_view_get_context(view),
                                                      Certificate_.Get(), Host_.c_str());
  }
  Forget();
  Before_.clear();
  webkit_web_view_load_uri(view, address.c_str());
  return true;
}

}  // namespace yikes
