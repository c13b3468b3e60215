#pragma once
// The engine's policy decisions, one function a kind: a response (shown, or
// offered for saving), a navigation of the view, a window the page opens.
// Each consults the policies it concerns and takes the decision, or leaves
// it to the engine's default (which lets it through). A link the user
// clicked for a new main window goes there, in place of either navigation.
//
// In:    the engine's decisions; the binding's units.
// Out:   the decision taken (true) or left (false); what the units make of
//        it (reports, grants, an own page admitted, a page stopped, a link
//        for a new main window).
#include <webkit2/webkit2.h>

#include "browser/CertificateRefusal.h"
#include "browser/DownloadRule.h"
#include "browser/NavigationRule.h"
#include "browser/OwnPageRule.h"
#include "browser/PageEvents.h"
#include "browser/ProgramLinkGate.h"
#include "browser/ReportSettling.h"
#include "browser/UnresponsivePage.h"
#include "browser/WindowGrant.h"

namespace yikes {

// Asked for only to be refused.
inline constexpr const char* StayAddress = "yikes-own:stay";

// What a navigation's decision consults: the binding's units, the room.
struct TNavigationUnits {
  WebKitWebView* View;
  TDownloadRule& Downloads;
  TNavigationRule& Navigations;
  TProgramLinkGate& Links;
  TCertificateRefusal& Refusal;
  TOwnPageRule& Own;
  TReportSettling& Reports;
  TUnresponsivePage& Unresponsive;
  TWindowGrant& Windows;
  IPagePrompts& Page;
  IPageWindowEvents& PageWindows;
};

// A response: shown when the engine can, else offered for saving.
bool DecideResponse(WebKitResponsePolicyDecision* decision, TDownloadRule& downloads,
                    TNavigationRule& navigations);
// A navigation of the view, in the main frame or another.
bool DecideNavigation(WebKitNavigationPolicyDecision* decision, const TNavigationUnits& units);
// A window the page opens by a link or a form.
bool DecideNewWindow(WebKitNavigationPolicyDecision* decision, const TNavigationUnits& units);

}  // namespace yikes
