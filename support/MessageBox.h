#pragma once
// The program's one message box: an error, modal, centred, with OK.
#include <string>

namespace yikes {

// Blocks until the user closes it.
void ShowMessageBox(const std::string& caption, const std::string& text);

}  // namespace yikes
