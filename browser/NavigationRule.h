#pragma once
// The user's navigations and stops go ahead of the page's own: what the page
// starts while the user's navigation is on its way, or after the user
// stopped it, is dropped; a page loading by itself faster than a person
// could follow is stopped. See core/PageNavigations.
//
// In:    the user's navigations, stops and actions in the page; the
//        navigations decided; the main frame's loads begun and ended.
// State: the rule's (core/PageNavigations).
// Out:   a navigation's verdict; whether the page is to be stopped.
#include <webkit2/webkit2.h>

#include <string>

#include "core/PageNavigations.h"

namespace yikes {

class TNavigationRule {
 public:
  using TVerdict = TPageNavigations::TVerdict;

  // The user navigates to `address`, which the view has just been asked to
  // load: the view names it as the engine will decide it.
  void UserNavigates(WebKitWebView* view, const std::string& address);
  // The user stops: true when the page on screen had been ended on the way.
  bool UserStops() { return Rule_.UserStops(); }
  void UserAction() { Rule_.UserAction(); }
  // The user's navigation came or was given up.
  void Ended() { Rule_.UserNavigationEnded(); }
  // The main frame's load of `uri` failed with `error`.
  void Failed(const char* uri, const GError* error);
  // The address to make the user's navigation again with.
  const std::string& UserAddress() const { return Rule_.UserAddress(); }
  // A navigation decided (not to an own page); `committed`: the page on
  // screen.
  TVerdict Decide(WebKitNavigationAction* action, const std::string& committed);
  // A load of the main frame began that is not the user's: whether to stop
  // the page.
  bool PageLoadStarted() { return Rule_.PageLoadStarted(g_get_monotonic_time()); }

 private:
  TPageNavigations Rule_;
};

}  // namespace yikes
