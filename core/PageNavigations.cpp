#include "core/PageNavigations.h"

namespace yikes {

namespace {

std::string_view WithoutFragment(std::string_view address) {
  return address.substr(0, address.find('#'));
}

}  // namespace

void TPageNavigations::UserNavigates(std::string_view engine, std::string_view asked) {
  Pending_ = true;
  Stopped_ = false;
  Cut_ = false;
  MadeAgain_ = false;
  Again_ = !engine.empty() ? engine : asked;
  Engine_ = WithoutFragment(engine);
  Asked_ = WithoutFragment(asked);
}

bool TPageNavigations::UserStops() {
  const bool ended = Pending_ && MadeAgain_;
  Pending_ = false;
  Stopped_ = true;
  return ended;
}

void TPageNavigations::UserAction() {
  // The user is back at the page: what they do there goes ahead of what
  // they typed before.
  Pending_ = false;
  Stopped_ = false;
}

void TPageNavigations::Cancelled(std::string_view address) {
  if (IsUsers(address)) Cut_ = true;
}

bool TPageNavigations::IsUsers(std::string_view address) const {
  const std::string_view wanted = WithoutFragment(address);
  return Pending_ && !wanted.empty() && (wanted == Engine_ || wanted == Asked_);
}

TPageNavigations::TVerdict TPageNavigations::Decide(std::string_view address, bool redirect) {
  if (redirect) return TVerdict::Go;
  if (IsUsers(address)) return TVerdict::Users;
  // The engine's word that a user's gesture is behind it does not count: it
  // lasts a while after a click the user made before typing. A click made
  // since has ended the hold (UserAction).
  if (!Pending_ && !Stopped_) return TVerdict::Go;
  // The page's navigation came after the user's was given up: it cut in.
  // The user's is made again, once: a page cannot keep it from the user.
  if (Pending_ && Cut_ && !MadeAgain_) {
    Cut_ = false;
    MadeAgain_ = true;
    return TVerdict::DropAndMakeAgain;
  }
  return TVerdict::Drop;
}

bool TPageNavigations::PageLoadStarted(int64_t nowUs) {
  while (!OwnLoadsUs_.empty() && nowUs - OwnLoadsUs_.front() >= LoadWindowUs)
    OwnLoadsUs_.pop_front();
  OwnLoadsUs_.push_back(nowUs);
  if (OwnLoadsUs_.size() <= MaxOwnLoads) return false;
  OwnLoadsUs_.clear();
  return true;
}

}  // namespace yikes
