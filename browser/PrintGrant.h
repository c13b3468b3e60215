#pragma once
// The page's print(): one print dialog a click or key press in the view,
// asked for within a moment of it (core/UserGrant), the engine's own never
// shown. A page calling print() on a timer would else put a dialog back
// after every Escape, holding the whole window.
//
// In:    the user's clicks and key presses in the view, and those the room
//        took before the page saw them; the page's print().
// State: the action not yet spent on a print, and until when it holds.
// Out:   IPagePrompts::PrintAsked.
#include <glib.h>

#include "browser/PageEvents.h"
#include "core/UserGrant.h"

namespace yikes {

class TPrintGrant {
 public:
  // A click or key press in the view at `nowUs`.
  void UserAction(int64_t nowUs) { Grant_.GrantMoment(nowUs); }
  // The room took the key: the page never sees it, so its print() has no
  // action to count on.
  void KeyTaken() { Grant_ = TUserGrant(); }
  // The page asks to print at `nowUs`.
  void Asked(int64_t nowUs, IPagePrompts& page) {
    if (Grant_.Take(nowUs)) page.PrintAsked();
  }

 private:
  TUserGrant Grant_;
};

}  // namespace yikes
