#pragma once
// The page's context menu as the browser shows it: in Russian throughout,
// with the window's own Back, Forward, Reload and Stop, and without what
// would get round one window a click and one download an action (opening in
// a new window, saving a link, an image or a video, the inspector).
#include <webkit2/webkit2.h>

#include <functional>

#include "core/PageCommand.h"

namespace yikes {

// Rebuilds the engine's menu: its items the browser keeps, relabelled, and
// the window's commands in place of the engine's; `command` gives the action
// that runs each (its enabled state is the item's).
void RebuildPageMenu(WebKitContextMenu* menu, const std::function<GAction*(TPageCommand)>& command);

}  // namespace yikes
