/*
 * Turns a message or an exception into error box text, the exception form rethrowing to sort by
 * type.
 */
#include "core/ErrorMessage.h"

#include <glib.h>

namespace yikes {

std::string ErrorBoxText(const std::string& message) {
  if (message.empty()) return message;
  const char* last = g_utf8_find_prev_char(message.c_str(), message.c_str() + message.size());
  // Invalid UTF-8 gives (gunichar)-1 or -2, which sort above it too.
  const gunichar c = last ? g_utf8_get_char_validated(last, -1) : 0;
  // "Done" gains a stop; "Failed!" does not, as '!' sorts below '.'.
  return c > '.' ? message + "." : message;
}

std::string ErrorBoxText(std::exception_ptr error) {
  try {
    // EAbort derives from std::exception, so its clause must come first.
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return {};
  } catch (const std::exception& e) {
    return ErrorBoxText(std::string(e.what()));
  } catch (...) {
    return "Unknown error.";
  }
}

}  // namespace yikes
