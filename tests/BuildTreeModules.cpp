// Linked into the test programs that start the engine: it loads the
// program's modules from the build tree, where they are built, not from the
// install's folder.
#include "browser/FrameDialogs.h"

namespace {

[[maybe_unused]] const bool FromTheBuildTree =
    (yikes::SetEngineModulesFolder(YIKES_BUILD_WEB_EXTENSIONS), true);

}  // namespace
