#include "browser/FrameDialogs.h"

#include "core/GLibHolders.h"

namespace yikes {

namespace {

// The build tree's folder beside the program, when it runs from there.
std::string BesideTheProgram() {
  TGString program(g_file_read_link("/proc/self/exe", nullptr));
  if (!program) return {};
  TGString dir(g_path_get_dirname(program.Get()));
  std::string folder = dir.Get();
  folder.append("/webprocess/web-extensions");
  std::string module = folder;
  module.append("/frame-dialogs.so");
  return g_file_test(module.c_str(), G_FILE_TEST_IS_REGULAR) ? folder : std::string();
}

// A fixed place of the install, or the build tree's, never one a page could
// name.
std::string& Folder() {
  static std::string folder = [] {
    std::string built = BesideTheProgram();
    return built.empty() ? std::string(YIKES_WEB_EXTENSIONS_DIR) : built;
  }();
  return folder;
}

}  // namespace

void SetEngineModulesFolder(const std::string& folder) { Folder() = folder; }

void LoadFrameDialogs(WebKitWebContext* context) {
  // The engine also opens the folder to its sandbox.
  webkit_web_context_set_web_extensions_directory(context, Folder().c_str());
}

}  // namespace yikes
