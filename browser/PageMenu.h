#pragma once
// The page's context menu as the browser shows it: in Russian throughout,
// with the window's own Back, Forward, Reload and Stop, and without what
// would get round one window a click and one download an action (the
// engine's opening in a new window, saving a link, an image or a video, the
// inspector). A link opens in a new main window from it: the user's choice,
// which no page makes. On a misspelled word its corrections come first.
#include <webkit2/webkit2.h>

#include <functional>

#include "core/PageCommand.h"

namespace yikes {

// The link the menu is for, if any (null), and the action that opens an
// address, its string parameter, in a new main window.
struct TMenuLink {
  const char* Uri;
  GAction* NewWindow;
};

// Rebuilds the engine's menu: its items the browser keeps, relabelled, and
// the window's commands in place of the engine's; `command` gives the action
// that runs each (its enabled state is the item's). A link's items begin
// with the engine's "open link", then ours for a new main window.
void RebuildPageMenu(WebKitContextMenu* menu, const std::function<GAction*(TPageCommand)>& command,
                     const TMenuLink& link);

}  // namespace yikes
