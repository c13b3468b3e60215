#include "core/DownloadGrants.h"

#include <algorithm>
#include <utility>

namespace yikes {

namespace {

// A download's request and its navigation may differ in the fragment only.
std::string WithoutFragment(const std::string& address) {
  return address.substr(0, address.find('#'));
}

}  // namespace

void TDownloadGrants::UserAction() { Action_ = ++LastAction_; }

void TDownloadGrants::UserNavigates(const std::string& address) {
  Action_ = 0;
  Add(address, 0, true);
  Last_ = Pending_.back();
}

void TDownloadGrants::Navigation(const std::string& address, bool gesture, bool typed,
                                 bool redirect) {
  if (redirect) {
    // Where the user's navigation was sent on; a page's own stays its own.
    if (Last_) Add(address, Last_->Action, Last_->Typed);
    return;
  }
  Last_.reset();
  if (typed)
    Last_ = TPending{"", 0, true};
  else if (gesture)
    Last_ = TPending{"", Action_ != 0 ? Action_ : LastAction_, false};
  if (Last_) {
    Add(address, Last_->Action, Last_->Typed);
    return;
  }
  // The window's own navigation, as the engine decides it: its redirects
  // continue it.
  const std::string wanted = WithoutFragment(address);
  for (const TPending& p : Pending_)
    if (p.Typed && p.Address == wanted) Last_ = p;
}

void TDownloadGrants::Add(std::string address, uint64_t action, bool typed) {
  if (Pending_.size() >= MaxPending) Pending_.erase(Pending_.begin());
  Pending_.push_back({WithoutFragment(address), action, typed});
}

void TDownloadGrants::PageShown(const std::string& address) {
  std::erase_if(Pending_, [&](const TPending& p) { return p.Address == WithoutFragment(address); });
}

bool TDownloadGrants::Take(const std::string& address) {
  const std::string wanted = WithoutFragment(address);
  const auto found = std::find_if(Pending_.rbegin(), Pending_.rend(),
                                  [&](const TPending& p) { return p.Address == wanted; });
  if (found != Pending_.rend()) {
    // One action, one download: the click that started it is spent too.
    if (found->Action != 0 && found->Action == Action_) Action_ = 0;
    Pending_.erase(std::next(found).base());
    return true;
  }
  if (Action_ == 0) return false;
  Action_ = 0;
  return true;
}

TDownloadGrants TDownloadGrants::HandOver() {
  TDownloadGrants grants;
  grants.Pending_ = Pending_;
  grants.Last_ = Last_;
  grants.LastAction_ = LastAction_;
  grants.Action_ = std::exchange(Action_, 0);
  return grants;
}

}  // namespace yikes
