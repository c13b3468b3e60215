#pragma once
// The page memory limit, kept from the browser's side: the content processes
// are measured through /proc (a few microseconds a look, against a walk of
// the whole memory map when the engine measures itself), at a resting pace
// that quickens while one grows, and one past the limit is ended.
#include <sys/types.h>

#include <cstdint>
#include <vector>

#include "support/SourceId.h"

namespace yikes {

class TMemoryWatch {
 public:
  // The one watch of the program.
  static TMemoryWatch& Of();

  // Ends a content process that holds `limitBytes` or more; looks every
  // `restSeconds` while none grows. Later calls change nothing.
  void Start(std::uint64_t limitBytes, double restSeconds);
  // A view may be in another process now (a load began or committed, a view
  // was made): the processes are looked for again at the next look.
  void Rescan() { Rescan_ = true; }
  // A content process was ended for its memory in the last few seconds: its
  // views are now hearing that it died.
  bool EndedLately() const;

 private:
  struct TWatched {
    pid_t Pid;
    std::uint64_t Bytes;
    double Seconds;
  };

  static gboolean OnLook(gpointer self) noexcept;
  void Look();
  void FindProcesses();

  std::uint64_t Limit_ = 0;
  double Rest_ = 1;
  bool Rescan_ = true;
  int LooksSinceScan_ = 0;
  double EndedAt_ = -1e9;
  std::vector<TWatched> Watched_;
  TSourceId Timer_;
};

}  // namespace yikes
