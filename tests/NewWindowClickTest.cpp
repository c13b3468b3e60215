// The clicks on a link that open it in a new main window.
#include <gtest/gtest.h>

#include "core/NewWindowClick.h"
#include "core/Shortcuts.h"

namespace yikes::test {
namespace {

// The button decides first. The middle one opens a window with or without Ctrl, the left one needs
// Ctrl or Shift, and no modifier helps the right one.
TEST(NewWindowClick, MiddleOrCtrlOrShiftWithTheLeftButtonOnly) {
  const struct {
    const char* name;
    // Button 0 stands for a key, so a held Ctrl or Shift is not enough by itself.
    unsigned button;
    // A set of bits: Control with Alt still counts as Control, while Alt alone opens nothing.
    unsigned mods;
    bool opens;
  } cases[] = {
      {"left", 1, Mod::None, false},
      {"middle", 2, Mod::None, true},
      {"Ctrl+left", 1, Mod::Control, true},
      {"Shift+left", 1, Mod::Shift, true},
      {"Ctrl+Shift+left", 1, Mod::Control | Mod::Shift, true},
      {"Ctrl+Alt+left", 1, Mod::Control | Mod::Alt, true},
      {"Ctrl+middle", 2, Mod::Control, true},
      {"Alt+left", 1, Mod::Alt, false},
      {"right", 3, Mod::None, false},
      {"Ctrl+right", 3, Mod::Control, false},
      {"a key with Ctrl", 0, Mod::Control, false},
      {"a key with Shift", 0, Mod::Shift, false},
      {"back button with Ctrl", 8, Mod::Control, false},
  };
  for (const auto& c : cases) EXPECT_EQ(OpensNewMainWindow(c.button, c.mods), c.opens) << c.name;
}

}  // namespace
}  // namespace yikes::test
