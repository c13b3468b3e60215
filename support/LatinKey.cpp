#include "support/LatinKey.h"

#include <glib.h>

namespace yikes {

guint LatinKey(const GdkEventKey& event) {
  if (event.keyval < 0x100) return gdk_keyval_to_lower(event.keyval);
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event.window));
  GdkKeymapKey* keys = nullptr;
  guint* keyvals = nullptr;
  gint count = 0;
  guint latin = event.keyval;
  if (gdk_keymap_get_entries_for_keycode(keymap, event.hardware_keycode, &keys, &keyvals, &count)) {
    for (gint i = 0; i < count; ++i)
      if (keys[i].level == 0 && keyvals[i] < 0x80 &&
          g_ascii_isalpha(static_cast<char>(keyvals[i]))) {
        latin = keyvals[i];
        break;
      }
    g_free(keys);
    g_free(keyvals);
  }
  return gdk_keyval_to_lower(latin);
}

}  // namespace yikes
