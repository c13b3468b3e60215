// One program, many main windows: the command line, later launches handing
// over their addresses, «Новое окно», closing one window and ending all.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "core/Constants.h"
#include "main/GtkMainForm.h"
#include "tests/FakeInput.h"
#include "tests/GtkTestKit.h"
#include "tests/TestServer.h"

namespace yikes::test {
namespace {

// Asks the page itself through its script, so it gives the title of whatever document the view
// holds at that moment, be it a served page, a local file or one of the browser's own pages.
std::string TitleOf(GtkMainForm& w) { return EvalScript(w.Browser().View(), "document.title"); }

// Polls while the main loop turns and gives false when the time runs out. Callers that ignore the
// result read TitleOf afterwards, so a failed check shows the title that was really there.
bool ShowsTitle(GtkMainForm& w, const std::string& title) {
  return RunUntil([&] { return TitleOf(w) == title; });
}

// Runs `script` from the loop once the program's first windows are up; the
// run ends by Выход when the script leaves windows open.
int RunScript(TApplication& app, std::function<void()> script) {
  // The script is copied into the idle callback because it runs later, inside app.Run(). Low
  // priority lets the pending work of the new windows go first. An ASSERT that fails in a script
  // returns from the script alone, so the steps after it here still end the run and the test goes
  // on to its checks with the values gathered so far.
  app.OnCreated = [&app, script = std::move(script)] {
    Glib::signal_idle().connect_once(
        [&app, script] {
          script();
          if (GtkMainForm* w = app.MainForm(); w && !app.MainForms().empty())
            w->Form().Exit1Click();
        },
        Glib::PRIORITY_LOW);
  };
  return app.Run();
}

// A page served with a title of its own.
void ServeTitled(TestServer& server, const std::string& path, const std::string& title) {
  // The title goes into the HTML as it stands, so pass plain text without markup.
  server.Serve(path, "<!doctype html><title>" + title + "</title><a id=l href=/next>next</a>");
}

// A launch of the program as from a terminal; its exit status once it ends.
class Launch {
 public:
  // `bus`: the session bus it is told of, "" for the test's own.
  explicit Launch(const std::vector<std::string>& arguments, const std::string& bus = {}) {
    // argv[0] is the program and a null must close the list. The pointers lead into the caller's
    // strings, which outlive the call.
    std::vector<char*> argv{const_cast<char*>(YIKES_PROGRAM)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    gchar** env = g_get_environ();
    // g_environ_setenv takes the list over and may move it, so its result has to replace `env`;
    // the one g_strfreev below then frees it in either case.
    if (!bus.empty()) env = g_environ_setenv(env, "DBUS_SESSION_BUS_ADDRESS", bus.c_str(), TRUE);
    // Without DO_NOT_REAP_CHILD the child's status would not be there for the watch below to
    // collect.
    const bool spawned = g_spawn_async(nullptr, argv.data(), env, G_SPAWN_DO_NOT_REAP_CHILD,
                                       nullptr, nullptr, &Pid_, nullptr);
    g_strfreev(env);
    // A failed spawn leaves Pid_ at 0 and Status_ at -1: EndsWithSuccess then waits its time out
    // and gives false, and the destructor has nothing to kill.
    if (!spawned) return;
    g_child_watch_add(
        Pid_,
        [](GPid child, gint status, gpointer self) {
          static_cast<Launch*>(self)->Status_ = status;
          g_spawn_close_pid(child);
        },
        this);
  }
  ~Launch() {
    // The watch writes into this object, so a child still running is killed and the loop turned
    // until the watch has fired. While Status_ is negative the child has not been reaped, so its
    // number cannot yet belong to another process.
    if (Pid_ != 0 && Status_ < 0) {
      kill(Pid_, SIGKILL);
      RunUntil([&] { return Status_ >= 0; });
    }
  }
  // Waits up to `ms` for the end; true when it ended with status 0.
  bool EndsWithSuccess(int ms) {
    if (!RunUntil([&] { return Status_ >= 0; }, ms)) return false;
    // Status_ is a raw wait status, not an exit code: exit(1) arrives as 256 and death by SIGKILL
    // as 9. Both macros are needed, since a run killed by a signal must not pass for a success.
    return WIFEXITED(Status_) && WEXITSTATUS(Status_) == 0;
  }
  bool Ended() const { return Status_ >= 0; }
  GPid Pid() const { return Pid_; }
  // As the session's end would.
  void Terminate() const { kill(Pid_, SIGTERM); }

 private:
  GPid Pid_ = 0;
  // Negative while the child has not been seen to end; real wait statuses are zero or more.
  int Status_ = -1;
};

TEST(ManyWindows, TheCommandLineOpensEachAddressOrFileInAWindowOfItsOwn) {
  TestServer server;
  ServeTitled(server, "/a", "A");
  // A local page with its picture and its style sheet beside it.
  gchar* made = g_dir_make_tmp("yikes-cmdline-XXXXXX", nullptr);
  // Copied, because the name GLib allocated is freed on the next line.
  const std::string folder = made;
  g_free(made);
  // The width of 20 is what naturalWidth must report below, which proves that the file beside the
  // page was found and decoded.
  GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 20, 10);
  gdk_pixbuf_fill(picture, 0x00ff00ff);
  ASSERT_TRUE(gdk_pixbuf_save(picture, (folder + "/pic.png").c_str(), "png", nullptr, nullptr));
  g_object_unref(picture);
  ASSERT_TRUE(
      g_file_set_contents((folder + "/style.css").c_str(), "h1 { color: red }", -1, nullptr));
  // The Cyrillic letters and the space make the path one that cannot serve as an address without
  // escaping.
  const std::string page = folder + "/страница 1.html";
  ASSERT_TRUE(g_file_set_contents(page.c_str(),
                                  "<!doctype html><meta charset=utf-8><title>Файл</title>"
                                  "<link rel=stylesheet href=style.css><h1>Ф</h1><img src=pic.png>",
                                  -1, nullptr));

  // One argument of each sort: a served address, a file that exists, a file that does not, and a
  // host under .invalid, a domain reserved never to resolve. The order matters, as the checks
  // below go by index.
  TApplication app({server.Url("/a"), page, folder + "/missing.html", "nosuchhost.invalid"});
  std::vector<GtkMainForm*> windows;
  std::vector<std::string> titles, reasons;
  std::string pictureWidth, headingColour;
  std::vector<std::string> firstHistory;
  const int status = RunScript(app, [&] {
    windows = app.MainForms();
    ASSERT_EQ(windows.size(), 4u);
    for (GtkMainForm* w : windows) {
      // A title alone may come while the page is still loading, so the idle picture of the stop
      // button is awaited too. Pages that tell of a failure have a title as well, so one condition
      // serves all four windows.
      RunUntil([&] { return !TitleOf(*w).empty() && w->StopImageIndex() == StopImageIdle; });
      titles.push_back(TitleOf(*w));
      reasons.push_back(
          EvalScript(w->Browser().View(), "(document.getElementById('reason') || {}).textContent"));
    }
    // naturalWidth stays 0 until the picture is decoded. The value is stored on every try, so the
    // last one seen is there for the check if the wait fails.
    RunUntil([&] {
      pictureWidth = EvalScript(windows[1]->Browser().View(), "document.images[0].naturalWidth");
      return pictureWidth == "20";
    });
    headingColour = EvalScript(windows[1]->Browser().View(),
                               "getComputedStyle(document.querySelector('h1')).color");
    // Copied out now, since the windows will be gone once the run has ended.
    firstHistory = windows[0]->Form().History().VisitList();
  });
  EXPECT_EQ(status, 0);
  // The first in place of the start page; a file with its picture and style.
  EXPECT_EQ(titles, (std::vector<std::string>{"A", "Файл", "Страница не открылась",
                                              "Страница не открылась"}));
  EXPECT_EQ(firstHistory, std::vector<std::string>{server.Url("/a")});
  EXPECT_EQ(pictureWidth, "20");
  EXPECT_EQ(headingColour, "rgb(255, 0, 0)");
  // The script may have returned early, so the size is made sure of before indexes 2 and 3 are
  // read.
  ASSERT_EQ(reasons.size(), 4u);
  EXPECT_NE(reasons[2].find("Такого файла нет"), std::string::npos) << reasons[2];
  EXPECT_NE(reasons[3].find("Сайт не найден"), std::string::npos) << reasons[3];
  // Выход ended every window.
  EXPECT_EQ(app.MainForm(), nullptr);
  // The files go first, because g_rmdir removes a folder only when it is empty.
  for (const char* name : {"/pic.png", "/style.css"}) g_unlink((folder + name).c_str());
  g_unlink(page.c_str());
  g_rmdir(folder.c_str());
}

TEST(ManyWindows, ALaterLaunchHandsItsAddressesToTheRunningProgramAndEnds) {
  TestServer server;
  ServeTitled(server, "/b", "B");
  TApplication app;
  bool handedOver = false, endedEmpty = false;
  std::string title, firstTitle;
  size_t windows = 0;
  const int status = RunScript(app, [&] {
    GtkMainForm& first = *app.MainForm();
    // Lets the first window take the focus before the launch, so that the second becoming active
    // later is a real change.
    RunUntil([&] { return first.Window().is_active(); });
    Launch withAddress({server.Url("/b")});
    // The wait keeps this program's loop turning, which it needs in order to answer the launch. A
    // launch that opened windows of its own would still be running after the two seconds.
    handedOver = withAddress.EndsWithSuccess(2000);
    ASSERT_TRUE(RunUntil([&] { return app.MainForms().size() == 2; }));
    GtkMainForm& second = *app.MainForms()[1];
    ShowsTitle(second, "B");
    title = TitleOf(second);
    // In front of the user, with the keyboard.
    RunUntil([&] { return second.Window().is_active(); });
    EXPECT_TRUE(second.Window().is_active());
    // Without an address: a window with the start page.
    Launch empty({});
    endedEmpty = empty.EndsWithSuccess(2000);
    RunUntil([&] { return app.MainForms().size() == 3; });
    windows = app.MainForms().size();
    if (windows == 3) {
      GtkMainForm& third = *app.MainForms()[2];
      // The history fills once the page has been visited; front() on an empty list would be
      // invalid.
      RunUntil([&] { return !third.Form().History().VisitList().empty(); });
      EXPECT_EQ(third.Form().History().VisitList().front(), StartPageAddress);
    }
    // Read after both launches, so a page loaded into the first window by either of them would
    // show.
    firstTitle = TitleOf(first);
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(handedOver);
  EXPECT_EQ(title, "B");
  EXPECT_TRUE(endedEmpty);
  EXPECT_EQ(windows, 3u);
  // The first window kept its page.
  EXPECT_NE(firstTitle, "B");
}

TEST(ManyWindows, WithoutASessionBusALaunchRunsOnItsOwn) {
  TestServer server;
  ServeTitled(server, "/own", "Own");
  TApplication app;
  bool ranAlone = false, endedByTheSession = false;
  size_t windows = 0;
  const int status = RunScript(app, [&] {
    Launch alone({server.Url("/own")}, "disabled:");
    // It asks for its page itself, and stays.
    ranAlone = RunUntil([&] { return !server.Requests().empty(); }) && !alone.Ended();
    windows = app.MainForms().size();
    alone.Terminate();
    // SIGTERM must lead to an orderly exit with status 0, as EndsWithSuccess refuses a process
    // that died of the signal itself.
    endedByTheSession = alone.EndsWithSuccess(15000);
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(ranAlone);
  EXPECT_EQ(windows, 1u);
  EXPECT_TRUE(endedByTheSession);
}

// The folders in `base` whose names start with `prefix`.
std::vector<std::string> FoldersStarting(const std::string& base, const std::string& prefix) {
  std::vector<std::string> found;
  // A folder that cannot be opened counts as one without matches. The names belong to `dir`, so
  // they are copied before it is closed.
  if (GDir* dir = g_dir_open(base.c_str(), 0, nullptr)) {
    while (const char* name = g_dir_read_name(dir))
      if (std::string(name).rfind(prefix, 0) == 0) found.push_back(base + "/" + name);
    g_dir_close(dir);
  }
  return found;
}

TEST(ManyWindows, ARunsSiteDataIsItsOwnAndGoesWithItAsDoesAKilledRunsLeftOver) {
  TestServer server;
  server.Serve("/store", "<title>store</title><script>localStorage.kept = 'yes'</script>");
  // The variable must be set in the test's environment, for a null cannot become a std::string.
  const std::string base = g_getenv("XDG_RUNTIME_DIR");
  // What a killed run left: its process is gone.
  GPid gone = 0;
  const char* truth[] = {"/bin/true", nullptr};
  ASSERT_TRUE(g_spawn_async(nullptr, const_cast<char**>(truth), nullptr, G_SPAWN_DO_NOT_REAP_CHILD,
                            nullptr, nullptr, &gone, nullptr));
  // Reaping is what makes the process gone: a child that has ended but has not been waited for
  // still holds its number.
  waitpid(gone, nullptr, 0);
  // The name carries the process number, so number 4321 gives yikes-4321-aBcDeF. The nested
  // folders made in it below mean that a plain rmdir would not be enough to clear it.
  const std::string leftOver = base + "/yikes-" + std::to_string(gone) + "-aBcDeF";
  ASSERT_EQ(g_mkdir_with_parents((leftOver + "/1/data").c_str(), 0700), 0);
  // Not a run's: kept.
  const std::string other = base + "/yikes-input";
  ASSERT_EQ(g_mkdir_with_parents(other.c_str(), 0700), 0);

  Launch run({server.Url("/store")}, "disabled:");
  // Once the run asks for its page, its own folder must be there and the left-over one cleared, so
  // both can be checked without further waiting.
  ASSERT_TRUE(RunUntil([&] { return !server.Requests().empty(); }));
  const std::string prefix = "yikes-" + std::to_string(run.Pid()) + "-";
  const std::vector<std::string> own = FoldersStarting(base, prefix);
  ASSERT_EQ(own.size(), 1u);
  GStatBuf st{};
  ASSERT_EQ(g_stat(own[0].c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: open to the owner and nobody
  // else.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(g_file_test(leftOver.c_str(), G_FILE_TEST_EXISTS));
  EXPECT_TRUE(g_file_test(other.c_str(), G_FILE_TEST_IS_DIR));
  run.Terminate();
  ASSERT_TRUE(run.EndsWithSuccess(15000));
  // Gone with the run, and what the engine's processes wrote as they ended.
  EXPECT_TRUE(RunUntil([&] { return FoldersStarting(base, prefix).empty(); }, 5000));
  g_rmdir(other.c_str());
}

TEST(ManyWindows, CtrlNOpensAWindowOfItsOwnAndClosingOneLeavesTheOtherWithItsHistory) {
  TestServer server;
  for (const char* name : {"A", "B", "C"}) ServeTitled(server, std::string("/") + name, name);
  TApplication app({server.Url("/A")});
  std::vector<std::string> firstHistory, secondHistory;
  std::string afterBack;
  bool firstGone = false;
  const int status = RunScript(app, [&] {
    GtkMainForm* first = app.MainForm();
    ASSERT_TRUE(ShowsTitle(*first, "A"));
    ASSERT_TRUE(RunUntil([&] { return first->Window().is_active(); }));
    Type(GDK_KEY_n, GDK_CONTROL_MASK);
    ASSERT_TRUE(RunUntil([&] { return app.MainForms().size() == 2; }));
    GtkMainForm* second = app.MainForms()[1];
    ASSERT_TRUE(RunUntil([&] { return second->Window().is_active(); }));
    // The start page has to be in the history before an address is entered, as the list expected
    // at the end begins with it.
    RunUntil([&] { return !second->Form().History().VisitList().empty(); });
    // Typed into the new window's box.
    for (const char* name : {"B", "C"}) {
      second->URLs().Entry().grab_focus();
      second->URLs().SetText(server.Url(std::string("/") + name));
      Type(GDK_KEY_Return);
      // Waiting for each page lets B enter the history before C is asked for.
      ShowsTitle(*second, name);
    }
    // Taken while the first window still exists; `first` must not be used after the close below.
    firstHistory = first->Form().History().VisitList();
    // The window manager closes the first; the second goes on.
    first->Window().close();
    firstGone = RunUntil([&] { return app.MainForms().size() == 1; });
    // Back from C leads to B but shortens nothing: the visit list read afterwards still holds the
    // start page, B and C.
    second->Form().BackAction.Execute();
    ShowsTitle(*second, "B");
    afterBack = TitleOf(*second);
    secondHistory = second->Form().History().VisitList();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(firstHistory, std::vector<std::string>{server.Url("/A")});
  EXPECT_TRUE(firstGone);
  EXPECT_EQ(afterBack, "B");
  EXPECT_EQ(secondHistory,
            (std::vector<std::string>{StartPageAddress, server.Url("/B"), server.Url("/C")}));
  EXPECT_EQ(app.MainForm(), nullptr);
}

TEST(ManyWindows, TheMenusNewWindowOpensOneWithTheStartPage) {
  TApplication app;
  std::string label;
  bool opened = false;
  const int status = RunScript(app, [&] {
    GtkMainForm& w = *app.MainForm();
    ASSERT_TRUE(RunUntil([&] { return w.Window().is_active(); }));
    Click(w.Get<Gtk::MenuItem>("File1"));
    auto& item = w.Get<Gtk::MenuItem>("NewWindow1");
    // The item can take a click only once the opened menu has put it on the screen.
    ASSERT_TRUE(RunUntil([&] { return item.get_mapped(); }));
    label = item.get_label();
    SaveScreenshot("new-window-menu");
    Click(item);
    opened = RunUntil([&] { return app.MainForms().size() == 2; });
    if (opened) {
      GtkMainForm& made = *app.MainForms()[1];
      RunUntil([&] { return !made.Form().History().VisitList().empty(); });
      EXPECT_EQ(made.Form().History().VisitList().front(), StartPageAddress);
    }
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(label, "Новое окно");
  EXPECT_TRUE(opened);
}

TEST(ManyWindows, AMiddleOrCtrlClickOnALinkOpensItInANewMainWindowAndThePageStays) {
  TestServer server;
  // A link over the whole page: a click in the middle of the view is on it.
  server.Serve("/links",
               "<!doctype html><title>Links</title><style>a{position:fixed;inset:0}</style>"
               "<a href=/target>link</a>");
  ServeTitled(server, "/target", "Target");
  TApplication app({server.Url("/links")});
  const struct {
    unsigned button;
    // Button 2 is the middle one and needs no modifier; button 1 is the left one, held with Ctrl.
    GdkModifierType mods;
  } clicks[] = {{2, GdkModifierType(0)}, {1, GDK_CONTROL_MASK}};
  std::vector<std::string> opened, stayed;
  const int status = RunScript(app, [&] {
    GtkMainForm& first = *app.MainForm();
    ASSERT_TRUE(ShowsTitle(first, "Links"));
    Gtk::Widget& view = *Glib::wrap(GTK_WIDGET(first.Browser().View()));
    for (const auto& click : clicks) {
      // The windows pile up over the two rounds, so the count to pass is 1 in the first round and
      // 2 in the second.
      const size_t before = app.MainForms().size();
      // The window opened in the previous round may be in front, so the first is raised again
      // before it is clicked.
      first.Window().present();
      ASSERT_TRUE(RunUntil([&] { return first.Window().is_active(); }));
      Click(view, click.button, click.mods);
      ASSERT_TRUE(RunUntil([&] { return app.MainForms().size() == before + 1; }));
      GtkMainForm& made = *app.MainForms().back();
      ShowsTitle(made, "Target");
      // The user's own navigation there: listed in its box and history.
      opened.push_back(TitleOf(made) + " " + made.Form().History().VisitList().at(0));
      // "Links 1" stands for the old title and a single visit: had the click also led this window
      // to the target, either part would differ.
      stayed.push_back(TitleOf(first) + " " +
                       std::to_string(first.Form().History().VisitList().size()));
    }
  });
  EXPECT_EQ(status, 0);
  const std::string target = "Target " + server.Url("/target");
  EXPECT_EQ(opened, (std::vector<std::string>{target, target}));
  EXPECT_EQ(stayed, (std::vector<std::string>{"Links 1", "Links 1"}));
}

TEST(ManyWindows, HelpAndVersionAnswerWithoutADisplayAndInRussian) {
  const struct {
    const char* option;
    std::vector<std::string> says;
  } cases[] = {
      {"--help",
       {"[АДРЕС|ФАЙЛ…]", "Открывает адреса и файлы", "--version",
        "Показать версию программы и выйти"}},
      {"--version", {std::string(ApplicationTitle) + " "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    // Each call takes the list over and returns it, so the result is passed on. With both
    // variables gone the program has no display to open, and an answer proves that it needs none.
    gchar** env = g_environ_unsetenv(g_get_environ(), "DISPLAY");
    env = g_environ_unsetenv(env, "WAYLAND_DISPLAY");
    const char* argv[] = {YIKES_PROGRAM, c.option, nullptr};
    gchar *out = nullptr, *err = nullptr;
    gint status = -1;
    ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<char**>(argv), env, G_SPAWN_DEFAULT, nullptr,
                             nullptr, &out, &err, &status, nullptr));
    g_strfreev(env);
    const std::string said = out;
    g_free(out);
    g_free(err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Pieces of the text are looked for, not the whole, so the version number after the title may
    // change freely.
    for (const std::string& text : c.says) EXPECT_NE(said.find(text), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace yikes::test
