/*
 * Holds the key table and searches it from the top for a row with the same place, key and
 * modifiers. A row names either an action or a command, and running it is left to the caller. The
 * search does not look at WhileLoading, so the caller has to check that on the row it gets.
 */
#include "core/Shortcuts.h"

namespace yikes {

namespace {

using enum TKeyPlace;
using enum TKeyCommand;

constexpr unsigned Ctrl = Mod::Control;

// Letters are in lower case because keys are compared by exact value. The keypad's keys have
// values of their own and so need their own rows.
constexpr TShortcutRow Shortcuts[] = {
    {.Place = Window, .Key = 'y', .Mods = Ctrl | Mod::Shift, .Action = "win.downloads"},
    {.Place = Window, .Key = 'n', .Mods = Ctrl, .Action = "win.new-window"},
    {.Place = Window, .Key = 'l', .Mods = Ctrl, .Command = AddressBox},
    {.Place = Window, .Key = 'd', .Mods = Mod::Alt, .Command = AddressBox},
    {.Place = Window, .Key = Key::F6, .Mods = Mod::None, .Command = AddressBox},
    {.Place = Window, .Key = Key::F11, .Mods = Mod::None, .Action = "win.fullscreen"},

    {.Place = Page, .Key = Key::F5, .Mods = Mod::None, .Command = Reload},
    {.Place = Page, .Key = 'r', .Mods = Ctrl, .Command = Reload},
    {.Place = Page, .Key = Key::Escape, .Mods = Mod::None, .Command = Stop, .WhileLoading = true},
    {.Place = Page, .Key = Key::Left, .Mods = Mod::Alt, .Command = Back},
    {.Place = Page, .Key = Key::KpLeft, .Mods = Mod::Alt, .Command = Back},
    {.Place = Page, .Key = Key::Right, .Mods = Mod::Alt, .Command = Forward},
    {.Place = Page, .Key = Key::KpRight, .Mods = Mod::Alt, .Command = Forward},

    {.Place = Anywhere, .Key = 'f', .Mods = Ctrl, .Command = Find},
    {.Place = Anywhere, .Key = 'p', .Mods = Ctrl, .Command = Print},
    {.Place = Anywhere, .Key = '+', .Mods = Ctrl, .Command = ZoomIn, .ShiftToo = true},
    {.Place = Anywhere, .Key = '=', .Mods = Ctrl, .Command = ZoomIn, .ShiftToo = true},
    {.Place = Anywhere, .Key = Key::KpAdd, .Mods = Ctrl, .Command = ZoomIn, .ShiftToo = true},
    {.Place = Anywhere, .Key = '-', .Mods = Ctrl, .Command = ZoomOut, .ShiftToo = true},
    {.Place = Anywhere, .Key = Key::KpSubtract, .Mods = Ctrl, .Command = ZoomOut, .ShiftToo = true},
    {.Place = Anywhere, .Key = '0', .Mods = Ctrl, .Command = ZoomReset, .ShiftToo = true},
    {.Place = Anywhere, .Key = Key::Kp0, .Mods = Ctrl, .Command = ZoomReset, .ShiftToo = true},
};

}  // namespace

std::span<const TShortcutRow> ShortcutRows() { return Shortcuts; }

// Places are matched exactly: asking for Window or Page does not find an Anywhere row, which takes
// a lookup of its own.
const TShortcutRow* FindShortcut(TKeyPlace place, unsigned key, unsigned mods) {
  for (const TShortcutRow& row : Shortcuts) {
    if (row.Place != place || row.Key != key) continue;
    // Ctrl+Shift is 4 | 1 = 5; clearing Shift leaves 4, which matches a Ctrl row with ShiftToo.
    // Other rows need equal modifiers, so Ctrl+Y does not take the Ctrl+Shift+Y row.
    if (mods == row.Mods || (row.ShiftToo && (mods & ~Mod::Shift) == row.Mods)) return &row;
  }
  return nullptr;
}

}  // namespace yikes
