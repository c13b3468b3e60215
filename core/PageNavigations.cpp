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
  Engine_ = WithoutFragment(engine);
  Asked_ = WithoutFragment(asked);
}

void TPageNavigations::UserStops() {
  Pending_ = false;
  Stopped_ = true;
}

void TPageNavigations::UserAction() {
  // The user is back at the page: what they do there goes ahead of what
  // they typed before.
  Pending_ = false;
  Stopped_ = false;
}

TPageNavigations::TVerdict TPageNavigations::Decide(std::string_view address, bool redirect) {
  if (redirect) return TVerdict::Go;
  const std::string_view wanted = WithoutFragment(address);
  if (Pending_ && !wanted.empty() && (wanted == Engine_ || wanted == Asked_))
    return TVerdict::Users;
  // The engine's word that a user's gesture is behind it does not count: it
  // lasts a while after a click the user made before typing. A click made
  // since has ended the hold (UserAction).
  return Pending_ || Stopped_ ? TVerdict::Drop : TVerdict::Go;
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
