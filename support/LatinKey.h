#pragma once
// Shortcuts by the key, not the layout: with a Cyrillic layout active,
// Ctrl+F is still the key that bears F.
#include <gdk/gdk.h>

#include "core/Shortcuts.h"

namespace yikes {

// The key of `event` as on a Latin layout, in lower case.
guint LatinKey(const GdkEventKey& event);

// The row of the shortcut table that `place` takes `event` by, or null.
const TShortcutRow* ShortcutOf(TKeyPlace place, const GdkEventKey& event);

}  // namespace yikes
