#pragma once
// Shortcuts by the key, not the layout: with a Cyrillic layout active,
// Ctrl+F is still the key that bears F.
#include <gdk/gdk.h>

namespace yikes {

// The key of `event` as on a Latin layout, in lower case.
guint LatinKey(const GdkEventKey& event);

}  // namespace yikes
