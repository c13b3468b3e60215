#include "browser/PolicyDecisions.h"

#include <string>

#include "browser/OwnPages.h"
#include "core/GLibHolders.h"

namespace yikes {

namespace {

// Whether the server asked to save the response rather than show it.
bool IsAttachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  if (headers == nullptr) return false;
  TGString disposition;
  if (!soup_message_headers_get_content_disposition(headers, disposition.Out(), nullptr))
    return false;
  return g_ascii_strcasecmp(disposition.Get(), "attachment") == 0;
}

// What every navigation goes through, in this window or a new one: whether
// it is taken as another program's link.
bool OtherProgramsLink(WebKitPolicyDecision* decision, WebKitNavigationAction* action, bool users,
                       const TNavigationUnits& units) {
  // Only the window's own navigation has the user's address behind it: one
  // the page being left starts meanwhile is the page's.
  units.Downloads.Navigation(action, users);
  // Another program's link, in this window or a new one: no page comes of
  // it, so nothing is reported. One the user typed that got here has no
  // program: the engine's failure says so.
  if (units.Reports.UserReportDue() ||
      !units.Links.Decide(action, units.Page, units.Reports.Committed()))
    return false;
  webkit_policy_decision_ignore(decision);
  return true;
}

// What a link navigation goes through after that, in this window or a new
// one: whether the user clicked it for a new main window.
bool NewMainWindowLink(WebKitPolicyDecision* decision, WebKitNavigationAction* action,
                       const TNavigationUnits& units) {
  if (!units.Windows.NewMainWindow(action, units.PageWindows)) return false;
  webkit_policy_decision_ignore(decision);
  return true;
}

}  // namespace

bool DecideResponse(WebKitResponsePolicyDecision* decision, TDownloadRule& downloads,
                    TNavigationRule& navigations) {
  WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
  if (!IsAttachment(response) && webkit_response_policy_decision_is_mime_type_supported(decision)) {
    // A navigation of the user's that turns out a page was no file.
    downloads.PageShown(response);
    return false;
  }
  // What cannot be shown is offered for saving instead of dropped; but an
  // answer without content or a failure has nothing worth keeping.
  const guint status = webkit_uri_response_get_status_code(response);
  if (status == SOUP_STATUS_NO_CONTENT || status == SOUP_STATUS_RESET_CONTENT || status >= 400)
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  else
    webkit_policy_decision_download(WEBKIT_POLICY_DECISION(decision));
  // The page stays: a navigation of the user's that was a file is over.
  if (webkit_response_policy_decision_is_main_frame_main_resource(decision)) navigations.Ended();
  return true;
}

bool DecideNewWindow(WebKitNavigationPolicyDecision* decision, const TNavigationUnits& units) {
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(decision);
  return OtherProgramsLink(WEBKIT_POLICY_DECISION(decision), action, false, units) ||
         NewMainWindowLink(WEBKIT_POLICY_DECISION(decision), action, units);
}

bool DecideNavigation(WebKitNavigationPolicyDecision* decision, const TNavigationUnits& units) {
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(decision);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // The user's navigation or stop goes ahead of what the page starts; the
  // browser's own pages are its own.
  const TNavigationRule::TVerdict verdict =
      IsOwnPage(uri) ? TNavigationRule::TVerdict::Go
                     : units.Navigations.Decide(action, units.Reports.Committed());
  if (verdict == TNavigationRule::TVerdict::Drop) {
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    return true;
  }
  if (verdict == TNavigationRule::TVerdict::DropAndMakeAgain) {
    // The page being left cut into the user's navigation (from its
    // leave-page handler, say): it can do no more, and the user's goes on in
    // a fresh process.
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    const std::string again = units.Navigations.UserAddress();
    units.Unresponsive.EndProcess();
    webkit_web_view_load_uri(units.View, again.c_str());
    units.Reports.UserLoadsAgain();
    return true;
  }
  if (OtherProgramsLink(WEBKIT_POLICY_DECISION(decision), action,
                        verdict == TNavigationRule::TVerdict::Users, units) ||
      NewMainWindowLink(WEBKIT_POLICY_DECISION(decision), action, units))
    return true;
  // A redirect continues a navigation that was reported already.
  if (webkit_navigation_action_is_redirect(action)) return false;
  // The refused certificate page's answers are decided there, never loaded;
  // no other own address loads but the own page being shown (StayAddress is
  // refused here on purpose).
  if (IsOwnPage(uri)) {
    if (units.Refusal.Decide(units.View, decision)) return true;
    if (units.Own.Admits(uri)) return false;
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    return true;
  }
  switch (units.Reports.Navigation(uri ? uri : "")) {
    case TReportSettling::TVerdict::Go:
      // The navigation always goes on; the default handler lets it through.
      return false;
    case TReportSettling::TVerdict::RefuseAndStop:
      webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
      units.Unresponsive.StopPage();
      return true;
    case TReportSettling::TVerdict::Refuse:
      break;
  }
  webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  return true;
}

}  // namespace yikes
