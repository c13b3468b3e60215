#pragma once
// Choosing a menu item by the first character of its caption while the menu
// bar or a menu is active.
#include <string>
#include <vector>

namespace yikes {

struct TMenuEntry {
  std::string Caption;
  bool Enabled = true;
  bool Separator = false;
};

struct TMenuChoice {
  enum Kind { None, Activate, Highlight, Close };
  Kind What = None;
  int Index = -1;
};

// The only item with that first character (letter case ignored) runs or opens
// at once, or closes the menu when it is disabled; when several share it,
// the highlight moves to the next of them after `highlighted`.
TMenuChoice ChooseByFirstCharacter(const std::vector<TMenuEntry>& items, int highlighted,
                                   char32_t typed);

}  // namespace yikes
