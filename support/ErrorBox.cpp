/*
 * Turns an escaped exception into something visible, with a fallback at each step: the route, then
 * the box, then the log.
 */
#include "support/ErrorBox.h"

#include <glibmm.h>

#include "core/Constants.h"
#include "core/ErrorMessage.h"
#include "support/MessageBox.h"

namespace yikes {

void ShowErrorBox(std::exception_ptr error) noexcept {
  try {
    const std::string text = ErrorBoxText(error);
    if (text.empty()) return;
    ShowMessageBox(ApplicationTitle, text);
  } catch (...) {
    g_critical("could not show an error box");
  }
}

void Report(const TErrorRoute& route, std::exception_ptr error) noexcept {
  try {
    if (route) {
      route(error);
      return;
    }
  } catch (...) {
    // The route's own failure replaces the original error, so the box shows the newer one.
    error = std::current_exception();
  }
  ShowErrorBox(error);
}

void InstallErrorBox() {
  Glib::add_exception_handler([] { ShowErrorBox(std::current_exception()); });
}

}  // namespace yikes
