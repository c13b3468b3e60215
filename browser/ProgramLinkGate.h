#pragma once
// Links to other programs (mailto:, tel:, magnet: …): the engine never opens
// them. The user's own click or key press on one goes, once, to the room,
// which asks and hands it to the desktop's program for it; so does such an
// address the user typed, when the desktop has a program for it (else the
// engine fails on it, and its own page says so). A page's own navigation to
// one, in any frame or window, opens nothing and shows nothing: a page must
// not start programs.
//
// In:    the user's clicks and key presses in the view; the engine's
//        navigation actions (of the page, its frames, the windows it opens);
//        an address typed.
// State: the user's action not yet spent on a link.
// Out:   IPagePrompts::OtherProgramAsked; whether the engine is to drop the
//        navigation.
#include <webkit2/webkit2.h>

#include <cstdint>
#include <string>

#include "browser/PageEvents.h"
#include "core/UserGrant.h"

namespace yikes {

class TProgramLinkGate {
 public:
  // A click or key press in the view.
  void UserAction() { Grant_.Grant(); }
  // Whether the action's address is another program's: then the engine is
  // to drop it. `page` is asked about it when the user's gesture made it
  // and their action is not spent yet (then it is); `shown` is the address
  // of the page on screen, whose link it is.
  bool Decide(WebKitNavigationAction* action, IPagePrompts& page, const std::string& shown);
  // An address the user typed: whether it is for a program the desktop has;
  // then `page` is asked about it.
  bool Typed(const std::string& address, IPagePrompts& page);

 private:
  TActionGrant Grant_;
};

}  // namespace yikes
