#pragma once
// Where the engine keeps a run's site data: a folder of the run's own
// (mode 0700) in the user's runtime folder (memory, on a desktop), removed
// when the engine goes and, for the process, at its end, and again once the
// engine's network process, which ends only after this one, has ended; one
// a killed run left is removed at the next start. The engine's ephemeral session refuses
// notifications outright, so the browser's session is an ordinary one kept
// here: nothing of it outlives the run.
//
// In:    XDG_RUNTIME_DIR (else the temporary folder); the folders of runs
//        whose process has ended.
// State: this engine's folder inside the process's run folder.
// Out:   the folders made and removed.
#include <string>

namespace yikes {

class TRunFolder {
 public:
  TRunFolder();
  ~TRunFolder();
  TRunFolder(const TRunFolder&) = delete;
  TRunFolder& operator=(const TRunFolder&) = delete;

  // Empty when no folder could be made: the engine's session is then
  // ephemeral.
  const std::string& Path() const { return Path_; }

 private:
  std::string Path_;
};

}  // namespace yikes
