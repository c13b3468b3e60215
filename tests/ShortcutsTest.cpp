// The keys of the window and its page: which key runs what, and where.
#include <gtest/gtest.h>

#include <string>

#include "core/Shortcuts.h"

namespace yikes::test {
namespace {

using enum TKeyPlace;
using enum TKeyCommand;

// Short names keep the table below readable; they are bits, joined with `|`.
constexpr unsigned Ctrl = Mod::Control;
constexpr unsigned Shift = Mod::Shift;
constexpr unsigned Alt = Mod::Alt;

// Each row asks for one key in one place. A place answers for its own rows only: Ctrl+F is Find
// under Anywhere, yet the same key under Window or Page must find nothing. Near misses, such as an
// extra Shift or a missing Ctrl, stand beside the real keys to show that modifiers are compared
// exactly, except where Shift is allowed as well.
TEST(Shortcuts, EachKeyRunsItsCommandInItsPlaceOnly) {
  const struct {
    TKeyPlace place;
    unsigned key, mods;
    TKeyCommand command;  // None: not taken
    // Left out in rows that run a command or nothing. A row with None and an action expects a
    // match that runs the action.
    const char* action = nullptr;
  } cases[] = {
      // The window's, before any control.
      {Window, 'y', Ctrl | Shift, None, "win.downloads"},
      {Window, 'y', Ctrl, None},
      {Window, 'l', Ctrl, AddressBox},
      {Window, 'd', Alt, AddressBox},
      {Window, Key::F6, 0, AddressBox},
      {Window, 'l', Ctrl | Shift, None},
      {Window, 'd', Ctrl, None},
      {Window, Key::F6, Shift, None},
      {Window, Key::F11, 0, None, "win.fullscreen"},
      {Window, Key::F11, Shift, None},
      {Page, Key::F11, 0, None},
      {Window, Key::F5, 0, None},
      {Window, 'f', Ctrl, None},
      // The page's, before the page.
      {Page, Key::F5, 0, Reload},
      {Page, 'r', Ctrl, Reload},
      {Page, 'r', Ctrl | Shift, None},
      {Page, 'r', 0, None},
      {Page, Key::Escape, 0, Stop},
      {Page, Key::Escape, Shift, None},
      {Page, Key::Left, Alt, Back},
      {Page, Key::KpLeft, Alt, Back},
      {Page, Key::Right, Alt, Forward},
      {Page, Key::KpRight, Alt, Forward},
      {Page, Key::Left, 0, None},
      {Page, Key::Left, Ctrl | Alt, None},
      {Page, Key::Left, Alt | Shift, None},
      {Page, 'l', Ctrl, None},
      {Page, 'f', Ctrl, None},
      // Anywhere in the window.
      {Anywhere, 'f', Ctrl, Find},
      {Anywhere, 'f', Ctrl | Shift, None},
      {Anywhere, 'f', 0, None},
      {Anywhere, 'p', Ctrl, Print},
      {Anywhere, 'p', Ctrl | Shift, None},
      {Anywhere, '+', Ctrl, ZoomIn},
      {Anywhere, '+', Ctrl | Shift, ZoomIn},
      {Anywhere, '=', Ctrl, ZoomIn},
      {Anywhere, Key::KpAdd, Ctrl, ZoomIn},
      {Anywhere, '+', 0, None},
      {Anywhere, '+', Ctrl | Alt, None},
      {Anywhere, '-', Ctrl, ZoomOut},
      {Anywhere, '-', Ctrl | Shift, ZoomOut},
      {Anywhere, Key::KpSubtract, Ctrl, ZoomOut},
      {Anywhere, '0', Ctrl, ZoomReset},
      {Anywhere, Key::Kp0, Ctrl | Shift, ZoomReset},
      {Anywhere, '0', Alt, None},
      {Anywhere, 'r', Ctrl, None},
  };
  for (const auto& c : cases) {
    const TShortcutRow* row = FindShortcut(c.place, c.key, c.mods);
    const std::string what = std::to_string(static_cast<int>(c.place)) + " " +
                             std::to_string(c.key) + " " + std::to_string(c.mods);
    // Neither a command nor an action means that the key must be left alone, so there must be no
    // row at all, not merely an empty one.
    if (c.command == None && c.action == nullptr) {
      EXPECT_EQ(row, nullptr) << what;
      continue;
    }
    // An ASSERT, because the lines below read through the pointer.
    ASSERT_NE(row, nullptr) << what;
    EXPECT_EQ(row->Command, c.command) << what;
    // A null action is turned into "" on both sides, since a std::string can't be built from null.
    EXPECT_EQ(std::string(row->Action ? row->Action : ""), c.action ? c.action : "") << what;
  }
  // At rest the page keeps its Escape.
  EXPECT_TRUE(FindShortcut(Page, Key::Escape, 0)->WhileLoading);
  // Reload, unlike Stop, works whether or not a load is under way.
  EXPECT_FALSE(FindShortcut(Page, Key::F5, 0)->WhileLoading);
}

TEST(Shortcuts, EveryRowRunsOneThingAndNoKeyIsTakenTwiceWhereItArrives) {
  // The main window sees its own keys and then the ones taken anywhere; the
  // page area its own and then the ones taken anywhere.
  const auto seenTogether = [](TKeyPlace a, TKeyPlace b) {
    // Window and Page are never seen together, so both may use one key: F11 in each would be no
    // clash, while a key under Anywhere clashes with the same key in either.
    return a == b || a == Anywhere || b == Anywhere;
  };
  const auto rows = ShortcutRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const TShortcutRow& row = rows[i];
    const std::string what = std::to_string(row.Key) + " " + std::to_string(row.Mods);
    // Exactly one of the two must be set: the sides are equal when a row has both an action and a
    // command, or neither.
    EXPECT_NE(row.Action == nullptr, row.Command == None) << what;
    if (row.Action) {
      // An action's name carries its group before a dot, as in "win.downloads".
      EXPECT_TRUE(std::string(row.Action).find('.') != std::string::npos) << what;
    }
    // Only the page knows whether it loads.
    EXPECT_TRUE(!row.WhileLoading || row.Place == Page) << what;
    EXPECT_EQ(row.Key >= 'A' && row.Key <= 'Z', false) << what;  // keys come in lower case
    // Starting at i + 1 compares each pair once and never a row with itself.
    for (size_t j = i + 1; j < rows.size(); ++j) {
      const TShortcutRow& other = rows[j];
      if (!seenTogether(row.Place, other.Place) || row.Key != other.Key) continue;
      // Equal modifiers always clash. A row with ShiftToo also takes its key with Shift added: if
      // '+' with Ctrl has it, another '+' row with Ctrl and Shift becomes Ctrl once Shift is
      // masked out, and so clashes. The test runs both ways because either row may be the one with
      // ShiftToo.
      const bool clash = row.Mods == other.Mods ||
                         (row.ShiftToo && (other.Mods & ~Shift) == row.Mods) ||
                         (other.ShiftToo && (row.Mods & ~Shift) == other.Mods);
      EXPECT_FALSE(clash) << what;
    }
  }
}

}  // namespace
}  // namespace yikes::test
