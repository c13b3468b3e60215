/*
 * Tells from the button and the held modifiers alone whether a click opens a new main window.
 */
#include "core/NewWindowClick.h"

#include "core/Shortcuts.h"

namespace yikes {

bool OpensNewMainWindow(unsigned button, unsigned mods) {
  constexpr unsigned Left = 1, Middle = 2;
  if (button == Middle) return true;
  return button == Left && (mods & (Mod::Control | Mod::Shift)) != 0;
}

}  // namespace yikes
