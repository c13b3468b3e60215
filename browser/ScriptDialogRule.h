#pragma once
// The page's script dialogs, through a gate that keeps a page from trapping
// the user in them (core/DialogGate): shown by the room, or answered at once
// as cancelled. A leave-page prompt shown waits on the user's answer, not on
// the clock (TLeaveQuestion); one refused lets the user go once they have
// gone elsewhere. The engine's own dialogs never show.
//
// In:    the page's script dialogs; the user's navigations, stops, stays and
//        blocks; documents committed.
// State: the gate's (how fast dialogs come, whether they are blocked).
// Out:   IPagePrompts::ScriptDialog, or the dialog answered; whether the
//        user's way out finds the page trapped in its dialogs.
#include <webkit2/webkit2.h>

#include "browser/LeaveQuestion.h"
#include "browser/PageEvents.h"
#include "core/DialogGate.h"

namespace yikes {

class TScriptDialogRule {
 public:
  // The user asked that this page show no more dialogs.
  void Block() { Gate_.Block(); }
  // The user goes elsewhere (`open`: a dialog of the page is open): whether
  // the page is trapped in its dialogs.
  bool UserNavigates(bool open) { return Gate_.UserNavigates(open, g_get_monotonic_time()); }
  void UserStops(bool open) { Gate_.UserStops(open, g_get_monotonic_time()); }
  // Nothing of the page is lost: its dialogs show as before.
  void UserStays() { Gate_.UserStays(); }
  // The dialogs the user left behind are gone.
  void PageCommitted() { Gate_.PageCommitted(); }
  // A dialog of the page; `page` null when there is no room to show it.
  void Ask(WebKitScriptDialog* dialog, IPagePrompts* page, TLeaveQuestion& leave);

 private:
  TDialogGate Gate_;
};

}  // namespace yikes
