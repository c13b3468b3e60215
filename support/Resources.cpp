/*
 * Reaches the files compiled into the binary by joining a name to the common prefix. The loaders
 * here register the bundle first; ResourcePath only joins strings, so code that does its own
 * lookup must register before it.
 */
#include "support/Resources.h"

#include <gtkmm.h>

#include <mutex>
#include <set>

extern "C" void yikes_register_resource(void);

namespace yikes {

void RegisterResources() {
  static std::once_flag once;
  std::call_once(once, [] { yikes_register_resource(); });
}

std::string ResourcePath(const std::string& name) { return ResourcePrefix + name; }

std::string ResourceText(const std::string& name) {
  RegisterResources();
  // A missing resource throws here, before any data is touched.
  const Glib::RefPtr<const Glib::Bytes> bytes =
      Gio::Resource::lookup_data_global(ResourcePath(name));
  gsize size = 0;
  const auto* data = static_cast<const char*>(bytes->get_data(size));
  // The explicit length matters: resource data may hold zero bytes.
  return std::string(data, size);
}

void InstallStyleSheet(const std::string& name) {
  // The loop thread only: no lock.
  static std::set<std::string> installed;
  // A second request for the same name ends here, so no duplicate provider piles up on the screen.
  if (!installed.insert(name).second) return;
  RegisterResources();
  auto css = Gtk::CssProvider::create();
  css->load_from_resource(ResourcePath(name));
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), css,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace yikes
