#pragma once
// The program: the toolkit set up, what the process shares made (the engine
// first, so that its start goes on while the windows are built), the two
// windows created in a fixed order, and the main loop until the main window
// closes.
//
// In:    the session's end or a kill (SIGTERM, SIGINT, SIGHUP); the
//        application's actions: "app.about", "app.downloads", "app.quit".
// State: the engine (web context and memory watch), the downloads with their
//        window and the run's permissions, the main window and the about
//        dialog.
// Out:   the exit status; errors that escape a handler to the error box.
#include <gtkmm.h>

#include <functional>
#include <memory>

#include "support/SourceId.h"

namespace yikes {

class GtkMainForm;
class TEngine;
class TForm1;
struct TProcessServices;

// The application's identity, as the desktop entry names it.
inline constexpr const char* ApplicationId = "org.kettlefox.Yikes";

// Not unique: every start is its own process and window, off the session
// bus.
class TApplication : public Gtk::Application {
 public:
  // Throws when there is no display to open.
  TApplication();
  ~TApplication() override;

  // Runs until the main window closes; returns the exit status.
  int Run();

  GtkMainForm* MainForm() { return MainForm_.get(); }
  TForm1* Form1() { return Form1_.get(); }
  // Null before the run and after it.
  TProcessServices* Shared() { return Shared_.get(); }
  // Called once both windows exist, before the loop delivers anything else.
  std::function<void()> OnCreated;

 protected:
  void on_activate() override;

 private:
  void Create();
  void AddActions();

  // An end from outside (the session, a kill) ends the run as closing
  // would, unasked: what is being saved is stopped and leaves no file.
  TSourceId Terminate_, Interrupt_, HangUp_;
  // Made in this order; each goes before what was made before it.
  std::unique_ptr<TEngine> Engine_;
  std::unique_ptr<TProcessServices> Shared_;
  std::unique_ptr<GtkMainForm> MainForm_;
  std::unique_ptr<TForm1> Form1_;
  int Status_ = 1;
};

// Marks a window as this application's for the desktop shell (the property
// and the Wayland application id that a GtkApplication would set).
void MarkApplicationWindow(Gtk::Window& window);

}  // namespace yikes
