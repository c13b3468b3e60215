#include "app/Application.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "about/AboutDialog.h"
#include "browser/EngineContext.h"
#include "core/CommandLine.h"
#include "core/Constants.h"
#include "core/GLibHolders.h"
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

void NameTheProgram() {
  // The X11 window class, as before ("yikes", "Yikes").
  g_set_prgname("yikes");
  if (g_get_application_name() != std::string(ApplicationTitle))
    Glib::set_application_name(ApplicationTitle);
}

// The about dialog over the window that asked for it.
class TAboutFor : public IAboutDialog {
 public:
  TAboutFor(TForm1& dialog, Gtk::Window& owner) : Dialog_(dialog), Owner_(owner) {}
  int ShowModal() override {
    Dialog_.SetOwner(Owner_);
    return Dialog_.ShowModal();
  }

 private:
  TForm1& Dialog_;
  Gtk::Window& Owner_;
};

std::string CurrentFolder() {
  TGString folder(g_get_current_dir());
  return folder.Str();
}

}  // namespace

namespace {

// The command line as --help tells it.
void DescribeCommandLine(GApplication* application) {
  static const GOptionEntry entries[] = {
      {"version", 'v', 0, G_OPTION_ARG_NONE, nullptr, "Показать версию программы и выйти", nullptr},
      {G_OPTION_REMAINING, 0, 0, G_OPTION_ARG_FILENAME_ARRAY, nullptr, nullptr, nullptr},
      {},
  };
  g_application_add_main_option_entries(application, entries);
  g_application_set_option_context_parameter_string(application, "[АДРЕС|ФАЙЛ…]");
  g_application_set_option_context_summary(
      application,
      "Открывает адреса и файлы: первый — вместо стартовой страницы, каждый следующий — в "
      "своём окне.\nЕсли программа уже запущена, они открываются в её новых окнах.");
}

bool AskedForVersion(GVariantDict* options) {
  if (!g_variant_dict_contains(options, "version")) return false;
  std::printf("%s %s\n", ApplicationTitle, YIKES_VERSION);
  return true;
}

std::vector<char*> Argv(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

bool OpenDisplay() {
  NameTheProgram();
  return gtk_init_check(nullptr, nullptr);
}

int RunWithoutDisplay(std::vector<std::string> arguments) {
  // The same command line, for --help and --version; anything else needs
  // a window.
  GApplication* application = g_application_new(ApplicationId, G_APPLICATION_NON_UNIQUE);
  DescribeCommandLine(application);
  g_signal_connect(application, "handle-local-options",
                   G_CALLBACK(+[](GApplication*, GVariantDict* options, gpointer) noexcept {
                     if (AskedForVersion(options)) return 0;
                     std::fprintf(stderr, "yikes: cannot open the display\n");
                     return 1;
                   }),
                   nullptr);
  arguments.insert(arguments.begin(), "yikes");
  std::vector<char*> argv = Argv(arguments);
  const int status =
      g_application_run(application, static_cast<int>(arguments.size()), argv.data());
  g_object_unref(application);
  return status;
}

TApplication::TApplication(std::vector<std::string> arguments)
    : Gtk::Application((NameTheProgram(), ApplicationId), Gio::APPLICATION_HANDLES_OPEN),
      Arguments_(std::move(arguments)) {
  DescribeCommandLine(G_APPLICATION(gobj()));
  signal_handle_local_options().connect(
      [this](const Glib::RefPtr<Glib::VariantDict>& options) {
        int status = 1;
        Guarded([&] { status = LocalOptions(options); });
        return status;
      },
      false);
  AddActions();
}

TApplication::~TApplication() {
  // The about dialog goes first, then the main windows, then what they shared.
  Form1_.reset();
  Removed_.Disconnect();
  Closed_.clear();
  Windows_.clear();
  Shared_.reset();
  Engine_.reset();
}

int TApplication::LocalOptions(const Glib::RefPtr<Glib::VariantDict>& options) {
  GVariantDict* dict = options->gobj();
  if (AskedForVersion(dict)) return 0;
  std::vector<std::string> words;
  if (GVariant* rest =
          g_variant_dict_lookup_value(dict, G_OPTION_REMAINING, G_VARIANT_TYPE_BYTESTRING_ARRAY)) {
    gsize count = 0;
    const gchar** list = g_variant_get_bytestring_array(rest, &count);
    for (gsize i = 0; i < count; ++i) words.emplace_back(list[i]);
    g_free(list);
    g_variant_unref(rest);
  }
  Addresses_ = CommandLineAddresses(words, CurrentFolder(), [](const std::string& path) {
    return g_file_test(path.c_str(), G_FILE_TEST_EXISTS);
  });
  TGError error;
  if (!g_application_register(G_APPLICATION(gobj()), nullptr, error.Out())) {
    std::fprintf(stderr, "yikes: %s\n", error.Message().c_str());
    return 1;
  }
  if (!is_remote()) return -1;
  // Another launch runs: it opens them, and this one ends.
  if (Addresses_.empty()) {
    activate();
    return 0;
  }
  std::vector<Glib::RefPtr<Gio::File>> files;
  for (const std::string& address : Addresses_) files.push_back(Gio::File::create_for_uri(address));
  open(files);
  return 0;
}

void TApplication::AddActions() {
  // The menu's and the keys' commands, reached from anywhere in the program.
  add_action("about", [this] {
    Guarded([this] {
      if (GtkMainForm* window = MainForm()) window->RunAfterActivation(&TMainForm::About1Click);
    });
  });
  add_action("downloads", [this] {
    Guarded([this] {
      if (Shared_) Shared_->Downloads.Present();
    });
  });
  add_action("quit", [this] { Guarded([this] { Quit(); }); });
}

GtkMainForm* TApplication::MainForm() {
  if (!Windows_.empty()) return Windows_.front().get();
  return Closed_.empty() ? nullptr : Closed_.back().get();
}

GtkMainForm* TApplication::ActiveForm() {
  // The toolkit lists the window the user worked in last first.
  for (Gtk::Window* window : get_windows())
    if (auto* form = dynamic_cast<GtkMainForm*>(window)) return form;
  return nullptr;
}

std::vector<GtkMainForm*> TApplication::MainForms() {
  std::vector<GtkMainForm*> forms;
  for (const auto& window : Windows_) forms.push_back(window.get());
  return forms;
}

GtkMainForm& TApplication::AddWindow(const std::string& address) {
  // Shown at once; its first page waits in the loop's queue.
  std::unique_ptr<GtkMainForm> made = GtkMainForm::Create(Shared_.get());
  GtkMainForm& form = *made;
  Windows_.push_back(std::move(made));
  form.Form().SetFirstAddress(address);
  // Asked for from within the engine's signals: made once they have returned.
  form.OnNewWindow = [this](const std::string& next) {
    ToOpen_.push_back(next);
    const GSourceFunc open = [](gpointer self) noexcept {
      auto* app = static_cast<TApplication*>(self);
      app->OpenLater_.Ended();
      Guarded([app] {
        for (const std::string& address : std::exchange(app->ToOpen_, {})) app->NewWindow(address);
      });
      return gboolean(G_SOURCE_REMOVE);
    };
    if (!OpenLater_.Active()) OpenLater_.Idle(open, this, G_PRIORITY_HIGH_IDLE);
  };
  form.OnQuit = [this] { Quit(); };
  // Held while shown: closing the last ends the run.
  add_window(form);
  SetWindowIcon(form);
  MarkApplicationWindow(form);
  if (Form1_) form.SetAboutDialog(std::make_unique<TAboutFor>(*Form1_, form));
  return form;
}

GtkMainForm& TApplication::NewWindow(const std::string& address) {
  GtkMainForm& form = AddWindow(address);
  form.present();
  return form;
}

void TApplication::WindowRemoved(Gtk::Window* window) {
  for (auto it = Windows_.begin(); it != Windows_.end(); ++it) {
    if (it->get() != window) continue;
    // Its handlers may still be on the stack: destroyed from the loop.
    Closed_.push_back(std::move(*it));
    Windows_.erase(it);
    const GSourceFunc sweep = [](gpointer self) noexcept {
      auto* app = static_cast<TApplication*>(self);
      app->Sweep_.Ended();
      // The last window stays until the run ends, as the only one did.
      auto& closed = app->Closed_;
      closed.erase(closed.begin(), app->Windows_.empty() ? closed.end() - 1 : closed.end());
      return gboolean(G_SOURCE_REMOVE);
    };
    if (!Sweep_.Active()) Sweep_.Idle(sweep, this);
    return;
  }
}

void TApplication::Quit() {
  // Each window asks its page; the last one closing asks about downloads.
  for (GtkMainForm* form : MainForms()) form->close();
}

void TApplication::Create() {
  InstallErrorBox();
  // The engine first: what it sets up goes on while the windows are built.
  Engine_ = std::make_unique<TEngine>();
  Shared_ = std::make_unique<TProcessServices>(TErrorRoute());
  Removed_ = signal_window_removed().connect(
      [this](Gtk::Window* w) { Guarded([&] { WindowRemoved(w); }); });
  const std::vector<std::string> addresses = std::exchange(Addresses_, {});
  GtkMainForm& first = AddWindow(addresses.empty() ? std::string() : addresses.front());
  Form1_ = TForm1::Create(&first);
  first.SetAboutDialog(std::make_unique<TAboutFor>(*Form1_, first));
  for (size_t i = 1; i < addresses.size(); ++i) AddWindow(addresses[i]);
  if (OnCreated) OnCreated();
}

void TApplication::on_activate() {
  if (Shared_) {
    // A later launch without addresses.
    Guarded([this] { NewWindow(); });
    return;
  }
  Guarded([this] { Create(); });
  // Without a main window there is nothing to run: the error box has told
  // why. A window hidden already has left the application, which ends.
  Status_ = Windows_.empty() ? 1 : 0;
}

void TApplication::on_open(const type_vec_files& files, const Glib::ustring&) {
  Guarded([&] {
    std::vector<std::string> addresses;
    for (const auto& file : files) addresses.push_back(file->get_uri());
    if (!Shared_) {
      // Not activated yet (a launch through the bus): these are the first.
      Addresses_ = std::move(addresses);
      on_activate();
      return;
    }
    for (const std::string& address : addresses) NewWindow(address);
  });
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
  std::vector<std::string> words{"yikes"};
  words.insert(words.end(), Arguments_.begin(), Arguments_.end());
  std::vector<char*> argv = Argv(words);
  const int status = run(static_cast<int>(words.size()), argv.data());
  Form1_.reset();
  // The windows leave the application as they go: nothing to keep track of.
  Removed_.Disconnect();
  OpenLater_.Remove();
  Sweep_.Remove();
  Closed_.clear();
  Windows_.clear();
  // What still runs stops, leaving no file.
  Shared_.reset();
  // Handed on, asked for help or the version: the command line's status.
  return Engine_ ? Status_ : status;
}

}  // namespace yikes
