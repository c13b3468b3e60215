#include "app/Application.h"

#include "about/AboutDialog.h"
#include "core/Constants.h"
#include "main/GtkMainForm.h"
#include "support/ErrorBox.h"
#include "support/WindowIcon.h"

namespace yikes {

TApplication::TApplication()
    // Every start is its own process and window.
    : App_(Gtk::Application::create("org.kettlefox.Yikes", Gio::APPLICATION_NON_UNIQUE)) {
  Glib::set_application_name(ApplicationTitle);
  App_->signal_activate().connect([this] { Guarded([this] { Activate(); }); });
}

TApplication::~TApplication() {
  // The about dialog goes first, then the main window.
  Form1_.reset();
  MainForm_.reset();
}

void TApplication::Activate() {
  if (MainForm_) return;
  InstallErrorBox();
  // Shown at once; its start page waits in the loop's queue.
  MainForm_ = GtkMainForm::Create();
  SetWindowIcon(MainForm_->Window());
  App_->add_window(MainForm_->Window());
  Form1_ = TForm1::Create(&MainForm_->Window());
  MainForm_->Form().SetAboutDialog(Form1_.get());
  if (OnCreated) OnCreated();
}

int TApplication::Run() {
  // The program takes no command line.
  char name[] = "yikes";
  char* argv[] = {name, nullptr};
  const int status = App_->run(1, argv);
  Form1_.reset();
  MainForm_.reset();
  return status;
}

}  // namespace yikes
