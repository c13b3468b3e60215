#pragma once
// A page's file field: the chooser opens only on the user's click or key
// press in the view, one for each, whatever the page's script asks (a
// click() in a loop or on a timer gets nothing more). The engine's own
// chooser never shows.
//
// In:    the user's clicks and key presses in the view; the engine's
//        requests for a file chooser.
// State: the user's action not yet spent on a chooser.
// Out:   IPagePrompts::FilesAsked, or the request cancelled.
#include <webkit2/webkit2.h>

#include <cstdint>

#include "browser/PageEvents.h"
#include "core/UserGrant.h"

namespace yikes {

class TFileChooserGate {
 public:
  // A click or key press in the view.
  void UserAction() { Grant_.Grant(); }
  // Hands `request` to `page` when the user's action allows it, once; else
  // cancels it.
  void Ask(WebKitFileChooserRequest* request, IPagePrompts& page);

 private:
  TActionGrant Grant_;
};

}  // namespace yikes
