#pragma once
// A site's asks for permissions (notifications, its location, the camera and
// microphone, the screen, the pointer, its data in another site's pages, the
// clipboard, protected media): each asked on a bar of the room's, the answer
// kept for the site and kind for the run (core/PermissionRule). One bar a
// site and kind, however often the page asks; a site the user has refused
// something asks again only behind the user's click or key in the view. The
// page's permissions API reads the same answers, and only an allowed site's
// notifications reach the desktop.
//
// In:    the engine's permission requests and permission-state queries; the
//        page's notifications; the user's clicks and keys in the view; the
//        user's answer on a bar; the page going.
// State: the asks waiting on a bar, by site and kind; the user's action not
//        yet spent on a bar. The answers are the room's (IPagePrompts::
//        Permissions), which every window shares.
// Out:   IPagePrompts::PermissionAsked, the requests allowed or denied,
//        IPageDisplay::NotificationShown, IPageDisplay::PointerLocked once a
//        request for the pointer is allowed.
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "browser/PageEvents.h"
#include "core/UserGrant.h"
#include "support/ObjectRef.h"

namespace yikes {

class TPermissionGate {
 public:
  // A click or key press in the view.
  void UserAction() { Grant_.Grant(); }
  // A request of the page in `view`: answered now or once the user has,
  // true; false for a kind no question is asked for (the engine refuses it).
  bool Ask(WebKitWebView* view, WebKitPermissionRequest* request, IPagePrompts& page,
           IPageDisplay& display);
  // The page's permissions API asks what a request would get: false for a
  // kind no question is asked for (the engine's own answer).
  bool Query(WebKitPermissionStateQuery* query, IPagePrompts& page);
  // The user answered the bar of `site` and `key`: kept, and every ask
  // waiting on it gets the answer.
  // The engine's own list of sites allowed notifications is told too.
  void Answered(WebKitWebView* view, const std::string& site, const std::string& key, bool allowed,
                IPagePrompts& page, IPageDisplay& display);
  // The page went: what waited on a bar is refused, nothing kept, and the
  // user's action in it counts no more.
  void PageGone() {
    Waiting_.clear();
    Grant_.Take();
  }
  // A notification of the page in `view`: to the room when its site is
  // allowed them.
  void Notify(WebKitWebView* view, WebKitNotification* notification, IPagePrompts& answers,
              IPageDisplay& page);

 private:
  struct TWaiting {
    std::string Site, Key;
    std::vector<TObjectRef<WebKitPermissionRequest>> Requests;
  };

  TActionGrant Grant_;
  // Unanswered requests deny themselves when their last holder lets go.
  std::vector<TWaiting> Waiting_;
};

}  // namespace yikes
