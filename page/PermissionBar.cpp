#include "page/PermissionBar.h"

namespace yikes {

void TPermissionBars::Ask(const TPermissionQuestion& question) {
  Add(std::make_unique<TPermissionBar>(*this, question, OnError_));
}

TPermissionBar::TPermissionBar(TPermissionBars& owner, TPermissionQuestion question,
                               TErrorRoute onError)
    : TQuestionBar("Разрешить", "Запретить", std::move(onError)),
      Owner_(owner),
      Question_(std::move(question)) {
  SetText(Question_.Text);
}

void TPermissionBar::Answered(bool allowed) {
  // Gone before the answer reaches the page, which may ask again at once.
  const TPermissionQuestion question = Question_;
  TPermissionBars& owner = Owner_;
  owner.Remove(*this);
  owner.Answer_(question.Site, question.Key, allowed);
}

}  // namespace yikes
