#pragma once
// The keys of a window and its page, declared once: which key with which
// modifiers runs what, and where it is taken. The window's key handling
// looks a key up here; a key nobody declared goes on to the control or the
// page that has the focus.
//
// In:    a key as on a Latin layout (lower case, an X key symbol, the
//        toolkit's key value) and its modifiers (the toolkit's bits).
// State: none; the rows are constant.
// Out:   the row that takes the key, or none.
#include <span>

namespace yikes {

// Key values: X key symbols, as the toolkit has them.
namespace Key {
inline constexpr unsigned Escape = 0xff1b;
inline constexpr unsigned Left = 0xff51;
inline constexpr unsigned Right = 0xff53;
inline constexpr unsigned KpLeft = 0xff96;
inline constexpr unsigned KpRight = 0xff98;
inline constexpr unsigned KpAdd = 0xffab;
inline constexpr unsigned KpSubtract = 0xffad;
inline constexpr unsigned Kp0 = 0xffb0;
inline constexpr unsigned F5 = 0xffc2;
inline constexpr unsigned F6 = 0xffc3;
inline constexpr unsigned F11 = 0xffc8;
}  // namespace Key

// Modifier bits, as the toolkit has them.
namespace Mod {
inline constexpr unsigned None = 0;
inline constexpr unsigned Shift = 1u << 0;
inline constexpr unsigned Control = 1u << 2;
inline constexpr unsigned Alt = 1u << 3;
}  // namespace Mod

// Where a key is taken.
enum class TKeyPlace {
  // By the main window before any of its controls.
  Window,
  // By the page area before the page sees it.
  Page,
  // By the page area, and by the main window from any control.
  Anywhere,
};

// What a key runs when it names no action.
enum class TKeyCommand {
  None,
  AddressBox,  // the address box, its text selected
  Find,
  Print,
  ZoomIn,
  ZoomOut,
  ZoomReset,
  Back,  // the page commands: the window's own, or the engine's
  Forward,
  Reload,
  Stop,
};

struct TShortcutRow {
  TKeyPlace Place;
  unsigned Key;
  unsigned Mods;
  // An action by its full name ("win.back"): the key activates it.
  const char* Action = nullptr;
  TKeyCommand Command = TKeyCommand::None;
  // Shift may be held as well: some layouts reach plus with it.
  bool ShiftToo = false;
  // Taken only while the page loads; at rest the page keeps it.
  bool WhileLoading = false;
};

std::span<const TShortcutRow> ShortcutRows();

// The row of `place` that takes `key` with `mods`, or null. `mods` holds
// only the modifiers that count for a shortcut (not Num Lock, not a
// mouse button).
const TShortcutRow* FindShortcut(TKeyPlace place, unsigned key, unsigned mods);

}  // namespace yikes
