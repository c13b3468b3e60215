#pragma once
// The window's own record of reported navigations, in the order first seen,
// and the position of the current one. Back and Forward read their targets
// here instead of the engine's travel list.
//
// In:    RecordVisit for every navigation the engine reports; PassOver for
//        a page that sent the user on by itself as soon as it came.
// State: VisitList (unique by folded case), VisitPos (-1 while empty), and
//        the entries Back and Forward pass over.
// Out:   nothing; the window pulls CanGoBack/CanGoForward and the targets.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace yikes {

class TVisitHistory {
 public:
  TVisitHistory();
  // The index refers to this object's own list.
  TVisitHistory(const TVisitHistory&) = delete;
  TVisitHistory& operator=(const TVisitHistory&) = delete;

  void RecordVisit(std::string_view address);
  // Back to empty, VisitPos -1.
  void Clear();
  // Back and Forward pass over `address` from now on: a page that sends the
  // user on by itself would send them on again. It stays in the list.
  void PassOver(std::string_view address);

  bool CanGoBack() const;
  bool CanGoForward() const;
  // The nearest entry before or after the current one that is not passed
  // over; valid only while the matching Can... holds.
  const std::string& BackTarget() const;
  const std::string& ForwardTarget() const;

  const std::vector<std::string>& VisitList() const { return VisitList_; }
  int32_t VisitPos() const { return VisitPos_; }

 private:
  // Positions in VisitList_, hashed and compared by the folded text they
  // point at: a lookup does not scan, and no folded copy is kept.
  struct KeyHash {
    using is_transparent = void;
    const std::vector<std::string>* List;
    size_t operator()(int32_t i) const;
    size_t operator()(std::string_view address) const;
  };
  struct KeyEqual {
    using is_transparent = void;
    const std::vector<std::string>* List;
    bool operator()(int32_t a, int32_t b) const { return a == b; }
    bool operator()(std::string_view address, int32_t i) const;
    bool operator()(int32_t i, std::string_view address) const { return (*this)(address, i); }
  };

  // The nearest entry from VisitPos_ in `step`'s direction not passed over,
  // or -1.
  int32_t Target(int32_t step) const;

  std::vector<std::string> VisitList_;
  // Beside VisitList_, entry by entry.
  std::vector<bool> PassedOver_;
  int32_t VisitPos_ = -1;
  std::unordered_set<int32_t, KeyHash, KeyEqual> Index_;
};

}  // namespace yikes
