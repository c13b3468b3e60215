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
    if (!Path.empty()) RemoveTree(Path);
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
  if (!Path_.empty()) RemoveTree(Path_);
}

}  // namespace yikes
