#pragma once
// The program: the toolkit set up, the two windows created in a fixed order,
// and the main loop until the main window closes. No GtkApplication: every
// start is its own process and window, so a registration on the session bus
// would only cost start-up time.
#include <gtkmm.h>

#include <functional>
#include <memory>

#include "support/SourceId.h"

namespace yikes {

class GtkMainForm;
class TForm1;

// The application's identity, as the desktop entry names it.
inline constexpr const char* ApplicationId = "org.kettlefox.Yikes";

class TApplication {
 public:
  // Throws when there is no display to open.
  TApplication();
  ~TApplication();

  // Runs until the main window closes; returns the exit status.
  int Run();

  GtkMainForm* MainForm() { return MainForm_.get(); }
  TForm1* Form1() { return Form1_.get(); }
  // Called once both windows exist, before the loop delivers anything else.
  std::function<void()> OnCreated;

 private:
  void Create();

  Glib::RefPtr<Glib::MainLoop> Loop_;
  // An end from outside (the session, a kill) ends the run as closing
  // would, unasked: what is being saved is stopped and leaves no file.
  TSourceId Terminate_, Interrupt_, HangUp_;
  std::unique_ptr<GtkMainForm> MainForm_;
  std::unique_ptr<TForm1> Form1_;
};

// Marks a window as this application's for the desktop shell (the property
// and the Wayland application id that a GtkApplication would set).
void MarkApplicationWindow(Gtk::Window& window);

}  // namespace yikes
