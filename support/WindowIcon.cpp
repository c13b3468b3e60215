#include "support/WindowIcon.h"

#include <vector>

#include "support/Resources.h"

namespace yikes {

void SetWindowIcon(Gtk::Window& window) {
  RegisterResources();
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> icons;
  for (const char* name : {"images/icon-16.png", "images/icon-32.png"})
    icons.push_back(Gdk::Pixbuf::create_from_resource(ResourcePath(name)));
  window.set_icon_list(icons);
  Gtk::Window::set_default_icon_list(icons);
}

}  // namespace yikes
