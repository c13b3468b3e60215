#include "browser/MemoryWatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "browser/EngineContext.h"
#include "core/MemoryPace.h"

namespace yikes {

namespace {

// A content process ends a few milliseconds after its kill; its views hear of
// it soon after. Long enough for a loaded machine, short enough that a crash
// of its own later is not taken for the limit.
constexpr double EndedWindow = 5;
// Processes come and go with loads, which ask for a scan; a rare scan at rest
// catches one that no load announced.
constexpr int LooksPerScan = 30;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Reads a small /proc file whole; empty when it is gone.
std::string ReadProc(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buffer[4096];
  const ssize_t n = read(fd, buffer, sizeof buffer - 1);
  close(fd);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

constexpr char ContentProcess[] = "WebKitWebProces";

// What a content process holds of its own: resident anonymous memory and what
// of it is swapped out, which a page would else hide by growing past the RAM.
// False once it is gone, its number perhaps another program's now.
bool OwnBytes(pid_t pid, std::uint64_t& bytes) {
  const std::string status = ReadProc("/proc/" + std::to_string(pid) + "/status");
  if (!status.starts_with(std::string("Name:\t") + ContentProcess + "\n")) return false;
  std::uint64_t kb = 0;
  int found = 0;
  for (const char* field : {"RssAnon:", "VmSwap:"}) {
    const size_t at = status.find(field);
    if (at == std::string::npos) continue;
    kb += std::strtoull(status.c_str() + at + std::strlen(field), nullptr, 10);
    ++found;
  }
  bytes = kb << 10;
  return found > 0;
}

}  // namespace

TMemoryWatch& TMemoryWatch::Of() { return TEngine::Current().MemoryWatch(); }

TMemoryWatch::~TMemoryWatch() {
  // The thread sleeps on the condition: the stop wakes it at once.
  Thread_.request_stop();
  if (Thread_.joinable()) Thread_.join();
}

void TMemoryWatch::Start(std::uint64_t limitBytes, double restSeconds) {
  if (Thread_.joinable() || limitBytes == 0) return;
  Limit_ = limitBytes;
  Rest_ = restSeconds > 0 ? restSeconds : 1;
  Thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

bool TMemoryWatch::EndedLately() const { return Now() - EndedAt_ < EndedWindow; }

void TMemoryWatch::Run(std::stop_token stop) {
  double wait = Rest_;
  while (true) {
    {
      std::unique_lock lock(Mutex_);
      if (Wake_.wait_for(lock, stop, std::chrono::duration<double>(wait),
                         [&stop] { return stop.stop_requested(); }))
        return;
    }
    try {
      wait = Look();
    } catch (...) {
      // Nothing here throws but a failed allocation; the limit is kept
      // with the next look.
      wait = Rest_;
    }
  }
}

double TMemoryWatch::Look() {
  if (Rescan_.exchange(false) || ++LooksSinceScan_ >= LooksPerScan) FindProcesses();
  const double now = Now();
  double next = Rest_;
  for (auto it = Watched_.begin(); it != Watched_.end();) {
    TWatched& watched = *it;
    std::uint64_t bytes = 0;
    if (!OwnBytes(watched.Pid, bytes)) {
      it = Watched_.erase(it);
      continue;
    }
    const double wait = NextLook({watched.Bytes, watched.Seconds}, {bytes, now}, Limit_, Rest_);
    watched.Bytes = bytes;
    watched.Seconds = now;
    if (wait <= 0) {
      // Its views learn of the end from the engine, as of a crash.
      if (kill(watched.Pid, SIGKILL) == 0) EndedAt_ = now;
      it = Watched_.erase(it);
      continue;
    }
    next = std::min(next, wait);
    ++it;
  }
  return next;
}

std::vector<pid_t> ContentProcesses() {
  // Ours by descent, under the sandbox's bwrap.
  std::multimap<pid_t, pid_t> children;
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc)) {
      const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
      if (pid <= 0) continue;
      const std::string stat = ReadProc("/proc/" + std::to_string(pid) + "/stat");
      // The name may hold spaces and parentheses; the fields after it do not:
      // ") S PPID".
      const size_t close = stat.rfind(')');
      if (close == std::string::npos || close + 4 >= stat.size() || stat[close + 2] == 'Z')
        continue;
      children.emplace(static_cast<pid_t>(std::atoi(stat.c_str() + close + 4)), pid);
    }
    closedir(proc);
  }
  std::vector<pid_t> found, todo{getpid()};
  while (!todo.empty()) {
    const pid_t pid = todo.back();
    todo.pop_back();
    const auto [first, last] = children.equal_range(pid);
    for (auto it = first; it != last; ++it) {
      todo.push_back(it->second);
      if (ReadProc("/proc/" + std::to_string(it->second) + "/comm") ==
          std::string(ContentProcess) + "\n")
        found.push_back(it->second);
    }
  }
  return found;
}

void TMemoryWatch::FindProcesses() {
  LooksSinceScan_ = 0;
  std::vector<TWatched> found;
  for (const pid_t pid : ContentProcesses()) {
    // A process seen before keeps its last look, and so its rate.
    const auto known = std::find_if(Watched_.begin(), Watched_.end(),
                                    [pid](const TWatched& w) { return w.Pid == pid; });
    TWatched watched{pid, 0, Now()};
    if (known != Watched_.end())
      watched = *known;
    else if (!OwnBytes(pid, watched.Bytes))
      continue;
    found.push_back(watched);
  }
  Watched_ = std::move(found);
}

}  // namespace yikes
