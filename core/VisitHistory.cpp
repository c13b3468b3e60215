/*
 * Keeps addresses in a list with a current position, and a set of positions that finds an address
 * through the list's own text. Hashing a position reads the list, so a position may be looked up,
 * added or erased only while its entry exists. Visiting a known address just moves the position; a
 * new one cuts off what lies ahead and goes to the end.
 */
#include "core/VisitHistory.h"

#include "core/CaseFold.h"

namespace yikes {

size_t TVisitHistory::KeyHash::operator()(int32_t i) const {
  return FoldedHash((*List)[static_cast<size_t>(i)]);
}

size_t TVisitHistory::KeyHash::operator()(std::string_view address) const {
  return FoldedHash(address);
}

bool TVisitHistory::KeyEqual::operator()(std::string_view address, int32_t i) const {
  return SameAddress(address, (*List)[static_cast<size_t>(i)]);
}

TVisitHistory::TVisitHistory() : Index_(0, KeyHash{&VisitList_}, KeyEqual{&VisitList_}) {}

void TVisitHistory::Clear() {
  Index_.clear();
  VisitList_.clear();
  PassedOver_.clear();
  VisitPos_ = -1;
}

void TVisitHistory::RecordVisit(std::string_view address) {
  if (auto found = Index_.find(address); found != Index_.end()) {
    VisitPos_ = *found;
    return;
  }
  const auto count = static_cast<int32_t>(VisitList_.size());
  if (VisitPos_ >= 0 && VisitPos_ < count - 1) {
    // A new address after going back drops the forward entries.
    for (int32_t i = VisitPos_ + 1; i < count; ++i) Index_.erase(i);
    // Must follow the erasing above, which still hashes the entries being dropped. With A, B, C
    // and the position at A, visiting D leaves A, D.
    VisitList_.resize(static_cast<size_t>(VisitPos_) + 1);
    PassedOver_.resize(VisitList_.size());
  }
  VisitList_.emplace_back(address);
  PassedOver_.push_back(false);
  VisitPos_ = static_cast<int32_t>(VisitList_.size()) - 1;
  // Must follow the growth of the list, since the insert hashes the new entry's text.
  Index_.insert(VisitPos_);
}

void TVisitHistory::PassOver(std::string_view address) {
  if (auto found = Index_.find(address); found != Index_.end())
    PassedOver_[static_cast<size_t>(*found)] = true;
}

int32_t TVisitHistory::Target(int32_t step) const {
  if (VisitPos_ < 0) return -1;
  const auto count = static_cast<int32_t>(VisitList_.size());
  for (int32_t i = VisitPos_ + step; i >= 0 && i < count; i += step)
    if (!PassedOver_[static_cast<size_t>(i)]) return i;
  return -1;
}

bool TVisitHistory::CanGoBack() const { return Target(-1) >= 0; }

bool TVisitHistory::CanGoForward() const { return Target(1) >= 0; }

// With no target, -1 turns into a huge index and at() throws std::out_of_range.
const std::string& TVisitHistory::BackTarget() const { return VisitList_.at(Target(-1)); }

const std::string& TVisitHistory::ForwardTarget() const { return VisitList_.at(Target(1)); }

}  // namespace yikes
