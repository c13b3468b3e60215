#pragma once
// Where the find bar stands among a page's matches, as «3 из 12».
//
// The engine tells how many matches there are, but never which one is
// current: that is counted here, from the first match on, one for each move
// to the next or previous, round the total.
#include <string>

namespace yikes {

class TMatchCount {
 public:
  // Matches counted at most; the engine reports more as any larger number.
  static constexpr unsigned Limit = 1000;

  // A new text: its first match is current, the total is not known yet.
  void Start();
  // The engine's count for the text; moves made before it go round it too.
  void Counted(unsigned total);
  // The engine found nothing for the text.
  void NotFound();
  void Next() { Moves_ += 1; }
  void Previous() { Moves_ -= 1; }
  // No text: nothing to show.
  void Clear();

  // «3 из 12»; «более 1000» past the limit, where the place is unknown;
  // «Не найдено»; "" with no text or while the total is not known.
  std::string Text() const;

 private:
  enum class EState { Idle, Counting, Counted, None };
  EState State_ = EState::Idle;
  long long Moves_ = 0;  // from the first match, either way
  unsigned Total_ = 0;
};

}  // namespace yikes
