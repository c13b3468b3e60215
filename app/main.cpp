#include <gtkmm.h>

#include "app/ErrorBox.h"
#include "main/Constants.h"
#include "main/GtkPlainWindow.h"

int main(int, char** argv) {
  // Every start is its own process and window; no command line is taken.
  auto app = Gtk::Application::create("org.kettlefox.Yikes", Gio::APPLICATION_NON_UNIQUE);
  Glib::set_application_name(yikes::ApplicationTitle);
  yikes::InstallErrorBox();
  std::unique_ptr<yikes::GtkPlainWindow> window;
  app->signal_activate().connect([&] {
    window = std::make_unique<yikes::GtkPlainWindow>();
    app->add_window(*window);
  });
  return app->run(1, argv);
}
