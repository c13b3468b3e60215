#pragma once
// Windows the page opens: one a click or key press in the view. The engine
// lets a script open any number of windows on one click; the settings let
// none open without one. A link the user clicks for a new main window (the
// middle button, Ctrl or Shift: OpensNewMainWindow) spends the click too,
// and never moves the page it is on.
//
// In:    the user's clicks and key presses in the view; the page's asks for
//        a window; the engine's navigation actions.
// State: the action not yet spent on a window.
// Out:   IPageWindowEvents::OpenWindow, asked once an action;
//        IPageWindowEvents::OpenInNewMainWindow, told once an action.
#include <webkit2/webkit2.h>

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
  // A navigation in the page or for a window it opens: whether it is a link
  // the user clicked for a new main window. Then the engine is to drop it,
  // and `page` is told of it once the click.
  bool NewMainWindow(WebKitNavigationAction* action, IPageWindowEvents& page);

  // Whether a link to `uri` may go to a new main window: not one of the
  // browser's own pages, nor a script.
  static bool ForNewMainWindow(const char* uri);

 private:
  TActionGrant Grant_;
};

}  // namespace yikes
