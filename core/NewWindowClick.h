#pragma once
// Which click on a link the user means for a new main window: the middle
// button, or the left one with Ctrl or Shift held. The page the link is on
// stays where it is.
//
// In:    the button of the click (the toolkit's numbers: 1 left, 2 middle,
//        3 right; 0 for none, a key) and the modifiers held (Mod:: bits).
// Out:   whether the link goes to a new main window.
namespace yikes {

bool OpensNewMainWindow(unsigned button, unsigned mods);

}  // namespace yikes
