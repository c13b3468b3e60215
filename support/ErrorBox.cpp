#include "support/ErrorBox.h"

#include <gtkmm.h>

#include "core/Constants.h"
#include "core/ErrorMessage.h"

namespace yikes {

void ShowErrorBox(std::exception_ptr error) noexcept {
  try {
    const std::string text = ErrorBoxText(error);
    if (text.empty()) return;
    Gtk::MessageDialog box(text, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true);
    box.set_title(ApplicationTitle);
    box.set_position(Gtk::WIN_POS_CENTER);
    box.run();
  } catch (...) {
    g_critical("could not show an error box");
  }
}

void InstallErrorBox() {
  Glib::add_exception_handler([] { ShowErrorBox(std::current_exception()); });
}

}  // namespace yikes
