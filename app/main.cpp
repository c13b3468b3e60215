#include <gtkmm.h>

#include "app/ErrorBox.h"
#include "main/Constants.h"
#include "main/GtkMainForm.h"

int main(int, char** argv) {
  // Every start is its own process and window; no command line is taken.
  auto app = Gtk::Application::create("org.kettlefox.Yikes", Gio::APPLICATION_NON_UNIQUE);
  Glib::set_application_name(yikes::ApplicationTitle);
  yikes::InstallErrorBox();
  std::unique_ptr<yikes::GtkMainForm> mainForm;
  app->signal_activate().connect([&] {
    yikes::Guarded([&] {
      mainForm = std::make_unique<yikes::GtkMainForm>();
      app->add_window(mainForm->Window());
    });
  });
  return app->run(1, argv);
}
