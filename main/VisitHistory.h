#pragma once
// The window's own record of reported navigations, in the order first seen,
// and the position of the current one. Back and Forward read their targets
// here instead of the engine's travel list.
//
// In:    RecordVisit for every navigation the engine reports.
// State: VisitList (unique by folded case), VisitPos (-1 while empty).
// Out:   nothing; the window pulls CanGoBack/CanGoForward and the targets.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace yikes {

class TVisitHistory {
 public:
  void RecordVisit(std::string_view address);

  bool CanGoBack() const;
  bool CanGoForward() const;
  // Valid only while the matching Can... holds.
  const std::string& BackTarget() const;
  const std::string& ForwardTarget() const;

  const std::vector<std::string>& VisitList() const { return VisitList_; }
  int32_t VisitPos() const { return VisitPos_; }

 private:
  std::vector<std::string> VisitList_;
  int32_t VisitPos_ = -1;
  // Folded address -> index in VisitList_, so a lookup does not scan.
  std::unordered_map<std::string, int32_t> Index_;
};

}  // namespace yikes
