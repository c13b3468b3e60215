/*
 * Maps a key press to a layout-independent key, then looks that up in the shortcut table together
 * with the held modifiers. The keymap is consulted only when the pressed symbol lies outside
 * Latin-1.
 */
#include "support/LatinKey.h"

#include <glib.h>
#include <gtk/gtk.h>

#include <memory>

namespace yikes {

namespace {

// The table's keys and modifiers are the toolkit's own values.
static_assert(Key::Escape == GDK_KEY_Escape && Key::Left == GDK_KEY_Left &&
              Key::Right == GDK_KEY_Right && Key::KpLeft == GDK_KEY_KP_Left &&
              Key::KpRight == GDK_KEY_KP_Right && Key::KpAdd == GDK_KEY_KP_Add &&
              Key::KpSubtract == GDK_KEY_KP_Subtract && Key::Kp0 == GDK_KEY_KP_0 &&
              Key::F5 == GDK_KEY_F5 && Key::F6 == GDK_KEY_F6);
static_assert('+' == GDK_KEY_plus && '=' == GDK_KEY_equal && '-' == GDK_KEY_minus &&
              '0' == GDK_KEY_0 && 'a' == GDK_KEY_a);
static_assert(Mod::Shift == GDK_SHIFT_MASK && Mod::Control == GDK_CONTROL_MASK &&
              Mod::Alt == GDK_MOD1_MASK);

struct TGFree {
  void operator()(gpointer memory) const { g_free(memory); }
};

}  // namespace

guint LatinKey(const GdkEventKey& event) {
  // Already a Latin-1 symbol: Shift+F arrives as 0x46 and leaves as 0x66, so the case doesn't
  // matter.
  if (event.keyval < 0x100) return gdk_keyval_to_lower(event.keyval);
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event.window));
  GdkKeymapKey* keys = nullptr;
  guint* keyvals = nullptr;
  gint count = 0;
  // Kept when no Latin letter is found: F5, for one, stays F5.
  guint latin = event.keyval;
  if (gdk_keymap_get_entries_for_keycode(keymap, event.hardware_keycode, &keys, &keyvals, &count)) {
    const std::unique_ptr<GdkKeymapKey, TGFree> keysHeld(keys);
    const std::unique_ptr<guint, TGFree> keyvalsHeld(keyvals);
    // Looks through all layouts of the physical key for an unshifted ASCII letter: Cyrillic ф
    // (0x6c6) becomes f if a Latin layout is installed too.
    for (gint i = 0; i < count; ++i)
      if (keys[i].level == 0 && keyvals[i] < 0x80 &&
          g_ascii_isalpha(static_cast<char>(keyvals[i]))) {
        latin = keyvals[i];
        break;
      }
  }
  return gdk_keyval_to_lower(latin);
}

const TShortcutRow* ShortcutOf(TKeyPlace place, const GdkEventKey& event) {
  // The mask drops Caps Lock and Num Lock, which would otherwise keep a shortcut from matching.
  return FindShortcut(place, LatinKey(event), event.state & gtk_accelerator_get_default_mod_mask());
}

}  // namespace yikes
