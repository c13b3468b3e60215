#pragma once
// The program's icon on a window of its own.
#include <gtkmm.h>

namespace yikes {

// Gives a window the program's icon (16 and 32 pixels), and every other
// window of the program too (downloads, prompts, windows a page opens).
void SetWindowIcon(Gtk::Window& window);

}  // namespace yikes
