#include "browser/NavigationRule.h"

#include "core/ReportGate.h"

namespace yikes {

void TNavigationRule::UserNavigates(WebKitWebView* view, const std::string& address) {
  const char* engine = webkit_web_view_get_uri(view);
  Rule_.UserNavigates(engine ? engine : "", address);
}

void TNavigationRule::Failed(const char* uri, const GError* error) {
  // Given up for another navigation, which may be the page's: a download
  // (which interrupts it too) ends it elsewhere.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR,
                      WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
    Rule_.Cancelled(uri ? uri : "");
  else
    Rule_.UserNavigationEnded();
}

TNavigationRule::TVerdict TNavigationRule::Decide(WebKitNavigationAction* action,
                                                  const std::string& committed) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const TVerdict verdict =
      Rule_.Decide(uri ? uri : "", webkit_navigation_action_is_redirect(action));
  // A jump within the page on screen loads nothing: it is over once decided.
  if (verdict == TVerdict::Users && uri != nullptr && SameDocument(committed, uri))
    Rule_.UserNavigationEnded();
  return verdict;
}

}  // namespace yikes
