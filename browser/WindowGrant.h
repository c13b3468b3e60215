#pragma once
// Windows the page opens: one a click or key press in the view. The engine
// lets a script open any number of windows on one click; the settings let
// none open without one.
//
// In:    the user's clicks and key presses in the view; the page's asks for
//        a window.
// State: the action not yet spent on a window.
// Out:   IPageWindowEvents::OpenWindow, asked once an action.
#include "browser/PageEvents.h"
#include "core/UserGrant.h"

namespace yikes {

class TWindowGrant {
 public:
  // A click or key press in the view.
  void UserAction() { Grant_.Grant(); }
  // The page asks for a window: the new window's browser, or null.
  TWebBrowser* Open(TWebBrowser& opener, IPageWindowEvents& page) {
    if (!Grant_.Take()) return nullptr;
    return page.OpenWindow(opener);
  }

 private:
  TActionGrant Grant_;
};

}  // namespace yikes
