#pragma once
// The user's way out of a page that may ask first: a navigation, or closing
// its window. The page's leave-page prompt goes to the user, whose answer
// decides. A close is asked of the page through the engine, whose "close"
// then means the user may go. A page that cannot answer is not waited on:
// the user goes on when neither the way on nor a question comes in time.
//
// In:    the user navigating or closing; the engine's "close"; the page's
//        leave-page prompt shown, and the user's answer to it; the way out
//        over (another page, a stop).
// State: the way out under way; a close's wait for the page.
// Out:   the way on (the window's close, or the navigation anew), run once;
//        the way out the user stayed from.
#include <webkit2/webkit2.h>

#include <functional>

#include "support/ErrorRoute.h"
#include "support/SourceId.h"

namespace yikes {

class TLeaveQuestion {
 public:
  enum class TWay { None, Navigate, Close };

  // A page that neither lets the user go on nor asks them in this time is
  // left all the same.
  static constexpr guint AnswerMs = 3000;

  // Errors of a way on run late go to `route`.
  explicit TLeaveQuestion(TErrorRoute route) : Route_(std::move(route)) {}
  TLeaveQuestion(const TLeaveQuestion&) = delete;
  TLeaveQuestion& operator=(const TLeaveQuestion&) = delete;

  // The user navigates from the page; `asks`: it can still answer, so its
  // leave-page prompt may come. `anew` runs if the navigation has not gone
  // on in time.
  void Navigates(bool asks, std::function<void()> anew);
  // The user closes the page's window: `close` runs once they may go, at
  // once when the page cannot answer (`asks` false).
  void Closes(WebKitWebView* view, bool asks, std::function<void()> close);
  // The engine's "close": true when it answers the user's close, which has
  // then run; false when it is the page's own (window.close()).
  bool CloseCame();
  // A leave-page prompt of the page is before the user: their answer is
  // awaited, not the clock.
  void Prompted();
  // The user answered a leave-page prompt of the page: the way out they
  // stayed from, or None (they go on, or it was the page's own navigation).
  TWay Answered(bool leave);
  // A navigation of the user's went on past the page: its load began.
  void LoadStarted() {
    if (Way_ == TWay::Navigate) Reset();
  }
  // The way out is over.
  void Reset();
  TWay Way() const { return Way_; }

 private:
  static gboolean Unanswered(gpointer self) noexcept;
  void GoOn();

  TErrorRoute Route_;
  TWay Way_ = TWay::None;
  std::function<void()> GoOn_;
  TSourceId Wait_;
};

}  // namespace yikes
