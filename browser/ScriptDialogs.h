#pragma once
// The page's script dialogs (alert, confirm, prompt, leave-page) in windows
// of the browser's own that never hold the main window: whatever the page
// does, the user can still navigate, stop or quit, and that answers them.
//
// In:    the view's "script-dialog" signal; the user's navigations and Stop.
// State: the open dialogs; whether this page may show more.
// Out:   answers to the engine; whether the page is caught in a dialog loop.
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace yikes {

class TScriptDialogs {
 public:
  // A second dialog this soon after the page's last one offers to block them.
  static constexpr int64_t RepeatWindowUs = 5'000'000;
  // A page asking for dialogs this soon after the last may be caught in a loop.
  static constexpr int64_t LoopWindowUs = 1'000'000;

  TScriptDialogs(WebKitWebView* view, std::function<void(std::exception_ptr)> onError);
  ~TScriptDialogs();
  TScriptDialogs(const TScriptDialogs&) = delete;
  TScriptDialogs& operator=(const TScriptDialogs&) = delete;

  // The user starts a navigation: open dialogs are answered (a leave-page
  // prompt with "leave"), and the page shows no more until the next page
  // is committed. True when the page is caught in a dialog loop, so its
  // process can act on nothing else and must be ended first.
  bool UserNavigates();
  // The user stops: open dialogs are answered as cancelled, and this page
  // shows no more until the user next navigates.
  void UserStops();
  // A new page is on screen: what the user left behind is gone.
  void PageCommitted();
  // Whether a dialog is open now.
  bool Open() const { return !Open_.empty(); }
  // The windows of the open dialogs, oldest first.
  std::vector<Gtk::Dialog*> Windows() const;

 private:
  class TDialog;
  static gboolean ScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog,
                               gpointer self) noexcept;
  void Show(WebKitScriptDialog* dialog);
  void Answered(TDialog& dialog, bool blockMore);
  void CloseAll(bool leave);

  WebKitWebView* View_;
  std::function<void(std::exception_ptr)> OnError_;
  gulong Id_ = 0;
  std::list<std::unique_ptr<TDialog>> Open_;
  bool Blocked_ = false;     // the user asked: none until the next navigation
  bool Suppressed_ = false;  // the user navigated or stopped away from this page
  int64_t LastShownUs_ = INT64_MIN / 2;
  int64_t LastActivityUs_ = INT64_MIN / 2;  // a dialog asked for or answered
};

}  // namespace yikes
