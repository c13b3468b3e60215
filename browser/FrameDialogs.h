#pragma once
// A frame of another site than the page's gets no script dialogs: its alert,
// confirm and prompt answer at once as cancelled, so the browser's dialogs,
// titled with the page's site, speak for that site alone (the engine does not
// tell which frame asks). Decided in each content process before any script
// of a window runs, by the program's module there (webprocess/); this side
// points the engine at it.
//
// In:    the folder of the program's modules for the engine: the install's,
//        or the build tree's that a test program sets.
// State: that folder.
// Out:   the context's content processes load the modules in it.
#include <webkit2/webkit2.h>

#include <string>

namespace yikes {

// For the contexts made after it; without a call, the install's folder.
void SetEngineModulesFolder(const std::string& folder);
// Before the context's first page.
void LoadFrameDialogs(WebKitWebContext* context);

}  // namespace yikes
