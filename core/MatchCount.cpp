/*
 * Tracks the place among matches as a signed count of moves, reduced to a position only when the
 * text is asked for.
 */
#include "core/MatchCount.h"

namespace yikes {

void TMatchCount::Start() {
  State_ = EState::Counting;
  Moves_ = 0;
  Total_ = 0;
}

void TMatchCount::Counted(unsigned total) {
  // A count arriving after Clear is dropped.
  if (State_ == EState::Idle) return;
  if (total == 0) {
    NotFound();
    return;
  }
  State_ = EState::Counted;
  Total_ = total;
}

void TMatchCount::NotFound() {
  if (State_ == EState::Idle) return;
  State_ = EState::None;
  Total_ = 0;
}

void TMatchCount::Clear() {
  State_ = EState::Idle;
  Moves_ = 0;
  Total_ = 0;
}

std::string TMatchCount::Text() const {
  switch (State_) {
    case EState::Counted: {
      if (Total_ > Limit) return "более " + std::to_string(Limit);
      const long long total = Total_;
      // The remainder keeps the sign of Moves_, hence the added total: one step back among 12
      // gives (-1 + 12) % 12 + 1 = 12. Counted never stores zero here.
      const long long current = (Moves_ % total + total) % total + 1;
      return std::to_string(current) + " из " + std::to_string(total);
    }
    case EState::None:
      return "Не найдено";
    case EState::Idle:
    case EState::Counting:
      break;
  }
  return "";
}

}  // namespace yikes
