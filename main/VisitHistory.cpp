/*
 * Keeps one list of distinct addresses and a position in it, so going back or forward arrives as
 * one more RecordVisit of a known address and just moves the position.
 */
#include "main/VisitHistory.h"

#include "main/CaseFold.h"

namespace yikes {

void TVisitHistory::RecordVisit(std::string_view address) {
  std::string key = FoldCase(address);
  if (auto found = Index_.find(key); found != Index_.end()) {
    VisitPos_ = found->second;
    return;
  }
  const auto count = static_cast<int32_t>(VisitList_.size());
  // With A, B, C listed and the position on A, a new D erases B and C from Index_ while their
  // strings still exist, then leaves A, D at position 1.
  if (VisitPos_ >= 0 && VisitPos_ < count - 1) {
    // A new address after going back drops the forward entries.
    for (int32_t i = VisitPos_ + 1; i < count; ++i) Index_.erase(FoldCase(VisitList_[i]));
    VisitList_.resize(static_cast<size_t>(VisitPos_) + 1);
  }
  VisitList_.emplace_back(address);
  VisitPos_ = static_cast<int32_t>(VisitList_.size()) - 1;
  Index_.emplace(std::move(key), VisitPos_);
}

bool TVisitHistory::CanGoBack() const { return !VisitList_.empty() && VisitPos_ > 0; }

bool TVisitHistory::CanGoForward() const {
  return !VisitList_.empty() && VisitPos_ < static_cast<int32_t>(VisitList_.size()) - 1;
}

// At position 0 the index wraps to a huge value, and at() throws std::out_of_range.
const std::string& TVisitHistory::BackTarget() const { return VisitList_.at(VisitPos_ - 1); }

const std::string& TVisitHistory::ForwardTarget() const { return VisitList_.at(VisitPos_ + 1); }

}  // namespace yikes
