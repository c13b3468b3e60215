#pragma once
// The page memory limit, kept from the browser's side: the content processes
// are measured through /proc (a few microseconds a look, against a walk of
// the whole memory map when the engine measures itself), at a resting pace
// that quickens while one grows, and one past the limit is ended. The looks
// run on a thread of their own: waking the window's main loop each second
// would cost more than they do.
#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace yikes {

// The live content processes this process has started, found through /proc.
std::vector<pid_t> ContentProcesses();

class TMemoryWatch {
 public:
  // Made and kept by the engine (TEngine, EngineContext.h).
  TMemoryWatch() = default;
  ~TMemoryWatch();
  TMemoryWatch(const TMemoryWatch&) = delete;
  TMemoryWatch& operator=(const TMemoryWatch&) = delete;
  // The current engine's watch.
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

  void Run(std::stop_token stop);
  // Seconds to the next look.
  double Look();
  void FindProcesses();

  std::uint64_t Limit_ = 0;
  double Rest_ = 1;
  std::atomic<bool> Rescan_ = true;
  std::atomic<double> EndedAt_ = -1e9;
  int LooksSinceScan_ = 0;
  std::vector<TWatched> Watched_;  // the thread's own
  std::mutex Mutex_;
  std::condition_variable_any Wake_;
  std::jthread Thread_;
};

}  // namespace yikes
