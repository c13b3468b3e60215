#include "app/Application.h"

#include <csignal>
#include <cstring>
#include <stdexcept>

#include "about/AboutDialog.h"
#include "browser/EngineContext.h"
#include "core/Constants.h"
#include "main/GtkMainForm.h"
#include "support/ErrorBox.h"
#include "support/WindowIcon.h"

// Last: Xlib's macros (None, Success...) would break the headers above.
#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace yikes {

namespace {

void MarkRealized(GdkWindow* window) {
#ifdef GDK_WINDOWING_X11
  if (GDK_IS_X11_WINDOW(window)) {
    gdk_property_change(window, gdk_atom_intern_static_string("_GTK_APPLICATION_ID"),
                        gdk_atom_intern_static_string("UTF8_STRING"), 8, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(ApplicationId),
                        static_cast<int>(std::strlen(ApplicationId)));
  }
#endif
#ifdef GDK_WINDOWING_WAYLAND
  if (GDK_IS_WAYLAND_WINDOW(window)) gdk_wayland_window_set_application_id(window, ApplicationId);
#endif
}

}  // namespace

void MarkApplicationWindow(Gtk::Window& window) {
  if (window.get_realized()) {
    MarkRealized(window.get_window()->gobj());
    return;
  }
  window.signal_realize().connect(
      [&window] { Guarded([&window] { MarkRealized(window.get_window()->gobj()); }); });
}

TApplication::TApplication() {
  // The X11 window class, as before ("yikes", "Yikes").
  g_set_prgname("yikes");
  Glib::set_application_name(ApplicationTitle);
  // The program takes no command line.
  if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("cannot open the display");
  Gtk::Main::init_gtkmm_internals();
}

TApplication::~TApplication() {
  // The about dialog goes first, then the main window.
  Form1_.reset();
  MainForm_.reset();
}

void TApplication::Create() {
  InstallErrorBox();
  // The engine first: what it sets up goes on while the windows are built.
  SharedWebContext();
  // Shown at once; its start page waits in the loop's queue.
  MainForm_ = GtkMainForm::Create();
  SetWindowIcon(MainForm_->Window());
  MarkApplicationWindow(MainForm_->Window());
  // Closing the main window, by its menu or the window manager, ends the run.
  MainForm_->Window().signal_hide().connect([this] { Loop_->quit(); });
  Form1_ = TForm1::Create(&MainForm_->Window());
  MainForm_->Form().SetAboutDialog(Form1_.get());
  if (OnCreated) OnCreated();
}

int TApplication::Run() {
  Loop_ = Glib::MainLoop::create();
  const GSourceFunc end = [](gpointer loop) noexcept {
    static_cast<Glib::MainLoop*>(loop)->quit();
    return gboolean(G_SOURCE_CONTINUE);
  };
  Terminate_.UnixSignal(SIGTERM, end, Loop_.get());
  Interrupt_.UnixSignal(SIGINT, end, Loop_.get());
  HangUp_.UnixSignal(SIGHUP, end, Loop_.get());
  Guarded([this] { Create(); });
  // Without a main window there is nothing to run: the error box has told why.
  const int status = MainForm_ ? 0 : 1;
  if (MainForm_ && MainForm_->Window().get_visible()) Loop_->run();
  Form1_.reset();
  MainForm_.reset();
  return status;
}

}  // namespace yikes
