#include "browser/ScriptDialogRule.h"

namespace yikes {

void TScriptDialogRule::Ask(WebKitScriptDialog* dialog, IPagePrompts* page, TLeaveQuestion& leave) {
  const bool leavePage =
      webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
  const TDialogGate::TVerdict verdict = Gate_.Ask(g_get_monotonic_time(), leavePage);
  const bool show =
      verdict == TDialogGate::TVerdict::Show || verdict == TDialogGate::TVerdict::ShowOfferingBlock;
  if (show && page != nullptr) {
    if (leavePage) leave.Prompted();
    page->ScriptDialog(dialog, verdict == TDialogGate::TVerdict::ShowOfferingBlock);
    return;
  }
  // Answered at once, as cancelled; a leave-page prompt lets the user go
  // once they have gone elsewhere.
  if (leavePage)
    webkit_script_dialog_confirm_set_confirmed(dialog,
                                               verdict == TDialogGate::TVerdict::RefuseLetGo);
}

}  // namespace yikes
