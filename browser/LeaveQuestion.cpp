#include "browser/LeaveQuestion.h"

#include <utility>

namespace yikes {

void TLeaveQuestion::Navigates(bool asks) {
  Reset();
  if (asks) Way_ = TWay::Navigate;
}

void TLeaveQuestion::Closes(WebKitWebView* view, bool asks, std::function<void()> close) {
  Reset();
  Close_ = std::move(close);
  if (!asks) {
    Close();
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
  Close();
  return true;
}

void TLeaveQuestion::Prompted() {
  if (Way_ == TWay::Close) Wait_.Remove();
}

TLeaveQuestion::TWay TLeaveQuestion::Answered(bool leave) {
  const TWay way = Way_;
  if (leave) {
    // The engine's "close" comes next; should it not, the user goes anyway.
    if (way == TWay::Close) Wait_.Timeout(AnswerMs, Unanswered, this);
    return TWay::None;
  }
  Reset();
  return way;
}

void TLeaveQuestion::Reset() {
  Way_ = TWay::None;
  Close_ = nullptr;
  Wait_.Remove();
}

void TLeaveQuestion::Close() {
  std::function<void()> close = std::exchange(Close_, nullptr);
  Reset();
  if (close) close();
}

gboolean TLeaveQuestion::Unanswered(gpointer self) noexcept {
  auto* question = static_cast<TLeaveQuestion*>(self);
  question->Wait_.Ended();
  Guarded(question->Route_, [question] { question->Close(); });
  return G_SOURCE_REMOVE;
}

}  // namespace yikes
