#pragma once
// A page whose process does not answer: ended when the user goes elsewhere,
// refreshes or stops. A stopped page is asked once whether it answers (the
// engine may not know yet that it is caught in a script) and ended if it
// does not in time. A process that stops answering while the user's
// navigation waits on it is ended, and the navigation goes on in a fresh one.
// A process ended this way, on purpose, gets no page of its own.
//
// In:    the user's navigation and Stop; the engine's word that the process
//        stopped answering; the page's answer to the ping; loads ending.
// State: the user's navigation still waiting on the page; the stop check's
//        timer and the pings awaited; a process being ended on purpose.
// Out:   the process ended, the load ended (`endLoad`), the stopped page
//        (`stopped`), the user's navigation loaded anew.
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "support/ErrorRoute.h"
#include "support/ObjectRef.h"
#include "support/SourceId.h"

namespace yikes {

class TUnresponsivePage {
 public:
  // A stopped page that has not answered in this time is ended.
  static constexpr guint StopAnswerMs = 3000;

  // `endLoad` ends the load under way; `stopped` shows the stopped page in
  // place of the one on screen. Timer errors go to `route`.
  TUnresponsivePage(WebKitWebView* view, TErrorRoute route, std::function<void()> endLoad,
                    std::function<void()> stopped);
  ~TUnresponsivePage() { Forget(); }
  TUnresponsivePage(const TUnresponsivePage&) = delete;
  TUnresponsivePage& operator=(const TUnresponsivePage&) = delete;

  // The user navigates to `address`: it waits on the page until its new
  // page commits or its load ends.
  void UserNavigates(const std::string& address);
  // The user stops: a page that does not answer is ended.
  void UserStops();
  // The user's navigation waits no more (it stayed, committed, or ended).
  void Done() { Waits_.clear(); }
  // Ends a page that does not answer or hinders the window; an own page
  // says so in its place.
  void StopPage();
  // Ends the page's process on the way to what the user asked for: it can
  // act on nothing else.
  void EndProcess();
  // The user's navigation, if still waiting on the page, in a fresh process.
  void GoOnAnew();
  // The engine's word on the process's answers.
  void ResponsivenessChanged();
  // The process ended for `reason`: whether it was ended here, on purpose,
  // on the way to a navigation (then it is not the page's end).
  bool EndedOnPurpose(WebKitWebProcessTerminationReason reason);
  // Answers still to come find the browser gone.
  void Forget() { g_cancellable_cancel(Pings_.Get()); }

 private:
  static void PingAnswered(GObject* view, GAsyncResult* result, gpointer self) noexcept;
  static gboolean StopUnanswered(gpointer self) noexcept;

  WebKitWebView* View_;
  TErrorRoute Route_;
  std::function<void()> EndLoad_;
  std::function<void()> Stopped_;
  // The user's navigation or stop not yet answered by the page's process.
  std::string Waits_;
  // A stopped page's answer awaited, and what asks.
  TSourceId StopCheck_;
  TObjectRef<GCancellable> Pings_ = TObjectRef<GCancellable>::Adopt(g_cancellable_new());
  bool Terminating_ = false;  // its process ended on the way to a navigation
};

}  // namespace yikes
