#pragma once
// The page's script dialogs (alert, confirm, prompt, leave-page) in windows
// of the browser's own that never hold the main window: whatever the page
// does, the user can still navigate, stop or quit, and that answers them.
// Each names the page's site first; the page's text wraps within any word
// and scrolls within half the screen, so the dialog and its buttons stay on
// it. The engine does not tell which frame asks: the site is the page's,
// which frames of other sites never speak for (browser/FrameDialogs.h).
// Whether a dialog is shown at all is the browser's call (its dialog gate).
//
// In:    the dialogs the browser lets through; the browser's word to answer
//        them for the user.
// State: the open dialogs.
// Out:   answers to the engine; the user's block to the browser.
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <list>
#include <memory>
#include <vector>

#include "browser/WebBrowser.h"
#include "support/DeleteLater.h"

namespace yikes {

class TScriptDialogs {
 public:
  explicit TScriptDialogs(TWebBrowser& browser);
  // Open dialogs are answered as cancelled.
  ~TScriptDialogs();
  TScriptDialogs(const TScriptDialogs&) = delete;
  TScriptDialogs& operator=(const TScriptDialogs&) = delete;

  // Shows the page's dialog; `offerBlock` adds the offer to block the page's
  // dialogs.
  void Show(WebKitScriptDialog* dialog, bool offerBlock);
  // Answers every open dialog for the user: `leave` confirms (a leave-page
  // prompt lets the user go), else cancels.
  void CloseAll(bool leave);
  // Whether a dialog is open now.
  bool Open() const { return !Open_.empty(); }
  // The windows of the open dialogs, oldest first.
  std::vector<Gtk::Dialog*> Windows() const;

 private:
  class TDialog;
  void Answered(TDialog& dialog, bool blockMore);

  TWebBrowser& Browser_;
  std::list<std::unique_ptr<TDialog>> Open_;
  TDeleteLater Closing_;
};

}  // namespace yikes
