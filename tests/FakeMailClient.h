#pragma once
// A mail client of the test's own, registered as the default for mailto: in
// the test's XDG folders (a desktop entry and mimeapps.list); it writes the
// URI it is given to a file.
#include <glib/gstdio.h>
#include <glibmm/miscutils.h>

#include <fstream>
#include <string>

namespace yikes::test {

struct FakeMailClient {
  static constexpr const char* Name = "Fake Mail";
  std::string script, output;
  FakeMailClient() {
    const std::string data = Glib::get_user_data_dir(), config = Glib::get_user_config_dir();
    script = data + "/fake-mail.sh";
    output = data + "/mail-uri.txt";
    g_remove(output.c_str());
    g_mkdir_with_parents((data + "/applications").c_str(), 0700);
    g_mkdir_with_parents(config.c_str(), 0700);
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << output << "'\n";
    g_chmod(script.c_str(), 0700);
    std::ofstream(data + "/applications/fake-mail.desktop")
        << "[Desktop Entry]\nType=Application\nName=" << Name << "\nExec=" << script
        << " %u\nMimeType=x-scheme-handler/mailto;\n";
    std::ofstream(config + "/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/mailto=fake-mail.desktop\n";
  }
};

}  // namespace yikes::test
