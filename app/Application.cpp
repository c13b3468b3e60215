#include "app/Application.h"

#include <csignal>
#include <cstring>
#include <stdexcept>

#include "about/AboutDialog.h"
#include "browser/EngineContext.h"
#include "core/Constants.h"
#include "main/GtkMainForm.h"
#include "page/PageWindows.h"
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

namespace {

// The program takes no command line: the toolkit is set up before the
// application is, so that a missing display is an error of its own. No id
// while every start is its own: with one, registering on the session bus
// (and the toolkit's session-manager proxies after it) costs about 30 ms
// before the first window; the windows are marked by hand instead.
Glib::ustring InitToolkit() {
  // The X11 window class, as before ("yikes", "Yikes").
  g_set_prgname("yikes");
  Glib::set_application_name(ApplicationTitle);
  if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("cannot open the display");
  return {};
}

}  // namespace

TApplication::TApplication() : Gtk::Application(InitToolkit(), Gio::APPLICATION_NON_UNIQUE) {
  AddActions();
}

TApplication::~TApplication() {
  // The about dialog goes first, then the main window, then what they shared.
  Form1_.reset();
  MainForm_.reset();
  Shared_.reset();
  Engine_.reset();
}

void TApplication::AddActions() {
  // The menu's and the keys' commands, reached from anywhere in the program.
  add_action("about", [this] {
    Guarded([this] {
      if (MainForm_) MainForm_->RunAfterActivation(&TMainForm::About1Click);
    });
  });
  add_action("downloads", [this] {
    Guarded([this] {
      if (Shared_) Shared_->Downloads.Present();
    });
  });
  add_action("quit", [this] {
    Guarded([this] {
      if (MainForm_) MainForm_->Form().Exit1Click();
    });
  });
}

void TApplication::Create() {
  InstallErrorBox();
  // The engine first: what it sets up goes on while the windows are built.
  Engine_ = std::make_unique<TEngine>();
  Shared_ = std::make_unique<TProcessServices>(TErrorRoute());
  // Shown at once; its start page waits in the loop's queue.
  MainForm_ = GtkMainForm::Create(Shared_.get());
  // Held while shown: closing it, by its menu or the window manager, ends
  // the run.
  add_window(MainForm_->Window());
  SetWindowIcon(MainForm_->Window());
  MarkApplicationWindow(MainForm_->Window());
  Form1_ = TForm1::Create(&MainForm_->Window());
  MainForm_->Form().SetAboutDialog(Form1_.get());
  if (OnCreated) OnCreated();
}

void TApplication::on_activate() {
  Guarded([this] { Create(); });
  // Without a main window there is nothing to run: the error box has told
  // why. A window hidden already has left the application, which ends.
  Status_ = MainForm_ ? 0 : 1;
}

int TApplication::Run() {
  const GSourceFunc end = [](gpointer app) noexcept {
    g_application_quit(G_APPLICATION(app));
    return gboolean(G_SOURCE_CONTINUE);
  };
  Terminate_.UnixSignal(SIGTERM, end, gobj());
  Interrupt_.UnixSignal(SIGINT, end, gobj());
  HangUp_.UnixSignal(SIGHUP, end, gobj());
  Status_ = 1;
  run();
  Form1_.reset();
  MainForm_.reset();
  // What still runs stops, leaving no file.
  Shared_.reset();
  return Status_;
}

}  // namespace yikes
