#pragma once
// The names of the engine's folders for a run, "yikes-<pid>-XXXXXX", and
// whose run one is: a folder left by a run that ended without removing it
// (killed) goes at the next start.
#include <optional>
#include <string>
#include <string_view>

namespace yikes {

// The template g_mkdtemp takes for the run of process `pid`.
std::string RunFolderTemplate(long pid);

// The process whose run folder `name` is; nothing for any other name.
std::optional<long> RunFolderOwner(std::string_view name);

}  // namespace yikes
