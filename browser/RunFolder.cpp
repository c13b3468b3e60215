#include "browser/RunFolder.h"

#include <dirent.h>
#include <ftw.h>
#include <glib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/RunFolderName.h"

namespace yikes {

namespace {

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  std::remove(path);
  return 0;
}

// Never follows a link out of the folder.
void RemoveTree(const std::string& path) {
  nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string Base() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime != nullptr && runtime[0] == '/' ? runtime : g_get_tmp_dir();
}

// The folders of runs whose process has ended, the user's own.
void SweepEnded(const std::string& base) {
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const auto pid = RunFolderOwner(entry->d_name);
    if (!pid || *pid == getpid()) continue;
    if (kill(static_cast<pid_t>(*pid), 0) == 0 || errno != ESRCH) continue;
    const std::string path = base + "/" + entry->d_name;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid())
      RemoveTree(path);
  }
  closedir(dir);
}

// The engine's network processes, children of this one: they write the
// session's data (the cache, the sites' storage) until they end, which is
// only once this process has gone.
std::vector<std::string> NetworkProcesses() {
  std::vector<std::string> found;
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc)) {
      if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
      gchar* stat = nullptr;
      const std::string path = std::string("/proc/") + entry->d_name + "/stat";
      if (!g_file_get_contents(path.c_str(), &stat, nullptr, nullptr)) continue;
      // pid (name) state ppid …; the name may hold blanks: read from its last ')'.
      const std::string line(stat);
      g_free(stat);
      const std::size_t open = line.find('('), close = line.rfind(')');
      if (open == std::string::npos || close == std::string::npos || close < open) continue;
      char state = 0;
      long ppid = 0;
      if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) != 2) continue;
      if (ppid == getpid() && state != 'Z' && line.compare(open + 1, 13, "WebKitNetwork") == 0)
        found.emplace_back(entry->d_name);
    }
    closedir(proc);
  }
  return found;
}

// Removes the folder now, and again once the network processes have ended
// after this one (what they write as they end): a small shell of its own
// waits for them, ten seconds at most. The folder and the numbers go as
// arguments, never into the script.
void RemoveAtEnd(const std::string& path) {
  RemoveTree(path);
  const std::vector<std::string> writers = NetworkProcesses();
  if (writers.empty()) return;
  std::vector<const char*> argv = {
      "/bin/sh", "-c",
      "d=$1; shift; n=0; for p; do while kill -0 \"$p\" 2>/dev/null && [ $n -lt 100 ]; do "
      "sleep 0.1; n=$((n+1)); done; done; rm -rf -- \"$d\"",
      "yikes-cleanup", path.c_str()};
  for (const std::string& pid : writers) argv.push_back(pid.c_str());
  argv.push_back(nullptr);
  g_spawn_async(nullptr, const_cast<char**>(argv.data()), nullptr,
                GSpawnFlags(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
                nullptr, nullptr, nullptr);
}

// The process's run folder, made at the first engine and removed at exit.
struct TProcessFolder {
  std::string Path;
  unsigned Engines = 0;
  TProcessFolder() {
    const std::string base = Base();
    SweepEnded(base);
    std::string name = base + "/" + RunFolderTemplate(getpid());
    if (g_mkdtemp_full(name.data(), 0700) != nullptr) Path = name;
  }
  ~TProcessFolder() {
    if (!Path.empty()) RemoveAtEnd(Path);
  }
};

TProcessFolder& ProcessFolder() {
  static TProcessFolder folder;
  return folder;
}

}  // namespace

TRunFolder::TRunFolder() {
  TProcessFolder& process = ProcessFolder();
  if (process.Path.empty()) return;
  const std::string path = process.Path + "/" + std::to_string(++process.Engines);
  if (g_mkdir_with_parents(path.c_str(), 0700) == 0) Path_ = path;
}

TRunFolder::~TRunFolder() {
  // The rest, written after, goes with the process's folder.
  if (!Path_.empty()) RemoveTree(Path_);
}

}  // namespace yikes
