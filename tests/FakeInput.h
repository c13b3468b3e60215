#pragma once
// Keys and clicks through the X server's test extension: they reach the
// window with the input focus, or the one under the pointer, as real ones
// would, passing the window manager's grabs when one runs. On Wayland they
// come from the compositor's seat instead (WestonInput.c, which
// tests/isolated.sh --wayland loads into weston): keys to the window with the
// keyboard, clicks only into that window.
#include <gtkmm.h>

namespace yikes::test {

// Types a key with modifier keys held (GDK_SHIFT_MASK, GDK_CONTROL_MASK,
// GDK_MOD1_MASK).
void Type(guint keyval, GdkModifierType mods = GdkModifierType(0));
// A click in the middle of a control, of the left button unless told, with
// modifier keys held (X only).
void Click(Gtk::Widget& control, unsigned button = 1, GdkModifierType mods = GdkModifierType(0));
// Moves the pointer to (x, y) of the screen (X only).
void MovePointer(int x, int y);
// Returns once the window manager (or the compositor), if one runs, has
// handled every event sent before; what it did about them (a close request, a click it let through)
// is then in this program's queue, ahead of any idle work. Type and Click end
// with it.
void SyncWithWindowManager();

}  // namespace yikes::test
