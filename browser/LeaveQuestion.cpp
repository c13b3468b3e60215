#include "browser/LeaveQuestion.h"

#include <utility>

namespace yikes {

void TLeaveQuestion::Navigates(bool asks, std::function<void()> anew) {
  Reset();
  if (!asks) return;
  Way_ = TWay::Navigate;
  GoOn_ = std::move(anew);
  // A page caught in its leave-page handler says nothing, and the engine
  // may never know.
  Wait_.Timeout(AnswerMs, Unanswered, this);
}

void TLeaveQuestion::Closes(WebKitWebView* view, bool asks, std::function<void()> close) {
  Reset();
  GoOn_ = std::move(close);
  if (!asks) {
    GoOn();
    return;
  }
  Way_ = TWay::Close;
  // A page caught in a script may not answer, and the engine may not know
  // yet.
  Wait_.Timeout(AnswerMs, Unanswered, this);
  // The engine may say "close" at once, from within: a page with nothing to
  // ask.
  webkit_web_view_try_close(view);
}

bool TLeaveQuestion::CloseCame() {
  if (Way_ != TWay::Close) return false;
  GoOn();
  return true;
}

void TLeaveQuestion::Prompted() { Wait_.Remove(); }

TLeaveQuestion::TWay TLeaveQuestion::Answered(bool leave) {
  const TWay way = Way_;
  if (leave) {
    // The engine goes on next; should it not, the user goes anyway.
    if (way != TWay::None) Wait_.Timeout(AnswerMs, Unanswered, this);
    return TWay::None;
  }
  Reset();
  return way;
}

void TLeaveQuestion::Reset() {
  Way_ = TWay::None;
  GoOn_ = nullptr;
  Wait_.Remove();
}

void TLeaveQuestion::GoOn() {
  std::function<void()> go = std::exchange(GoOn_, nullptr);
  Reset();
  if (go) go();
}

gboolean TLeaveQuestion::Unanswered(gpointer self) noexcept {
  auto* question = static_cast<TLeaveQuestion*>(self);
  question->Wait_.Ended();
  Guarded(question->Route_, [question] { question->GoOn(); });
  return G_SOURCE_REMOVE;
}

}  // namespace yikes
