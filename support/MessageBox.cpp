/*
 * Runs a stack-held dialog in a nested main loop, so other handlers may fire before it returns.
 */
#include "support/MessageBox.h"

#include <gtkmm.h>

namespace yikes {

void ShowMessageBox(const std::string& caption, const std::string& text) {
  Gtk::MessageDialog box(text, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true);
  box.set_title(caption);
  box.set_position(Gtk::WIN_POS_CENTER);
  box.run();
}

}  // namespace yikes
