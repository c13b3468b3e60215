#include "browser/FrameDialogs.h"

namespace yikes {

namespace {

// A fixed place of the install, never one a page could name.
std::string& Folder() {
  static std::string folder = YIKES_WEB_EXTENSIONS_DIR;
  return folder;
}

}  // namespace

void SetEngineModulesFolder(const std::string& folder) { Folder() = folder; }

void LoadFrameDialogs(WebKitWebContext* context) {
  // The engine also opens the folder to its sandbox.
  webkit_web_context_set_web_extensions_directory(context, Folder().c_str());
}

}  // namespace yikes
