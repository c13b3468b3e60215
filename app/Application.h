#pragma once
// The program: its command line, one process for every launch on the
// desktop, what the process shares made (the engine first, so that its
// start goes on while the windows are built), its main windows, and the
// main loop until the last of them closes.
//
// In:    the command line (addresses and files, --help, --version); the
//        addresses of later launches, handed over the session bus; the end
//        of the session or a kill (SIGTERM, SIGINT, SIGHUP); the
//        application's actions: "app.about",
//        "app.downloads", "app.quit".
// State: the engine (web context and memory watch), the downloads with their
//        window and the run's permissions, the main windows and the about
//        dialog.
// Out:   the exit status; errors that escape a handler to the error box.
#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/ScopedConnection.h"
#include "support/SourceId.h"

namespace yikes {

class GtkMainForm;
class TEngine;
class TForm1;
struct TProcessServices;

// The application's identity, as the desktop entry names it.
inline constexpr const char* ApplicationId = "org.kettlefox.Yikes";

// Unique on the session bus: a later launch hands its addresses to the
// program running and ends. Without a session bus every launch runs alone.
class TApplication : public Gtk::Application {
 public:
  // `arguments`: the command line after the program's name. Needs the
  // display open (OpenDisplay).
  explicit TApplication(std::vector<std::string> arguments = {});
  ~TApplication() override;

  // Runs until the last main window closes, or hands the command line to
  // the program running; returns the exit status.
  int Run();

  // The first main window still open; once all have closed, the last one
  // closed until the run ends; null before and after the run.
  GtkMainForm* MainForm();
  std::vector<GtkMainForm*> MainForms();
  TForm1* Form1() { return Form1_.get(); }
  // Null before the run and after it.
  TProcessServices* Shared() { return Shared_.get(); }
  // Opens a main window on `address` as if typed into its box, or on the
  // start page for "", in front of the user.
  GtkMainForm& NewWindow(const std::string& address = {});
  // Выход: every main window closes, each asking its page first; the last
  // asks while downloads run.
  void Quit();
  // Called once the first windows exist, before the loop delivers anything
  // else.
  std::function<void()> OnCreated;

 protected:
  void on_activate() override;
  void on_open(const type_vec_files& files, const Glib::ustring& hint) override;

 private:
  int LocalOptions(const Glib::RefPtr<Glib::VariantDict>& options);
  void Create();
  void AddActions();
  // The main window the user worked in last, or null.
  GtkMainForm* ActiveForm();
  GtkMainForm& AddWindow(const std::string& address);
  void WindowRemoved(Gtk::Window* window);

  std::vector<std::string> Arguments_;
  // The command line's addresses, for the first windows.
  std::vector<std::string> Addresses_;
  // An end from outside (the session, a kill) ends the run as closing
  // would, unasked: what is being saved is stopped and leaves no file.
  TSourceId Terminate_, Interrupt_, HangUp_;
  // Made in this order; each goes before what was made before it.
  std::unique_ptr<TEngine> Engine_;
  std::unique_ptr<TProcessServices> Shared_;
  std::vector<std::unique_ptr<GtkMainForm>> Windows_;
  // Closed windows, destroyed once the loop is out of their handlers while
  // others stay open.
  std::vector<std::unique_ptr<GtkMainForm>> Closed_;
  TSourceId Sweep_;
  // Windows the user asked for, opened from the loop.
  std::vector<std::string> ToOpen_;
  TSourceId OpenLater_;
  TScopedConnection Removed_;
  std::unique_ptr<TForm1> Form1_;
  int Status_ = 1;
};

// Sets the toolkit up; false when there is no display to open. Before the
// application is made, which cannot run without one.
bool OpenDisplay();
// Without a display: answers --help and --version, and says why anything
// else cannot run; returns the exit status.
int RunWithoutDisplay(std::vector<std::string> arguments);

// Marks a window as this application's for the desktop shell (the property
// and the Wayland application id that a GtkApplication would set).
void MarkApplicationWindow(Gtk::Window& window);

}  // namespace yikes
