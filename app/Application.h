#pragma once
// The program: the application object, the two windows created in a fixed
// order, and the main loop until the main window closes.
#include <gtkmm.h>

#include <functional>
#include <memory>

namespace yikes {

class GtkMainForm;
class TForm1;

class TApplication {
 public:
  TApplication();
  ~TApplication();

  // Runs until the main window closes; returns the exit status.
  int Run();

  GtkMainForm* MainForm() { return MainForm_.get(); }
  TForm1* Form1() { return Form1_.get(); }
  // Called once both windows exist, before the loop delivers anything else.
  std::function<void()> OnCreated;

 private:
  void Activate();

  Glib::RefPtr<Gtk::Application> App_;
  std::unique_ptr<GtkMainForm> MainForm_;
  std::unique_ptr<TForm1> Form1_;
};

}  // namespace yikes
