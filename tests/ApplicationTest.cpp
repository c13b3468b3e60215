// The whole program's start and end, under Xvfb and a window manager.
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "about/AboutDialog.h"
#include "app/Application.h"
#include "core/Constants.h"
#include "main/GtkMainForm.h"
#include "page/DownloadsWindow.h"
#include "tests/FakeInput.h"
#include "tests/GtkTestKit.h"
#include "tests/SlowFile.h"
#include "tests/TestServer.h"

namespace yikes::test {
namespace {

TEST(Application, StartPageWaitsForBothWindowsAndClosingEndsTheRunWithoutAPrompt) {
  TestServer server;
  server.Stall("/slow");
  TApplication app;
  bool createdBeforeStartPage = false;
  bool aboutHidden = false;
  int dialogs = 0;
  bool opened = false, closing = false;
  std::unique_ptr<LoadWatch> loads;
  app.OnCreated = [&] {
    GtkMainForm* window = app.MainForm();
    GtkMainForm& w = *window;
    createdBeforeStartPage =
        app.Form1() != nullptr && w.URLs().Text().empty() && w.Form().History().VisitList().empty();
    aboutHidden = !app.Form1()->get_visible() && w.Window().get_visible();
    // Once the slow page is asked for and shown as loading, the window is
    // closed, from the loop.
    auto closeWhileLoading = [&, window] {
      if (!opened || closing || window->StopImageIndex() != StopImageLoading ||
          server.Requests().empty())
        return;
      closing = true;
      Glib::signal_idle().connect_once(
          [&, window] {
            for (Gtk::Window* t : Gtk::Window::list_toplevels())
              if (dynamic_cast<Gtk::Dialog*>(t) && t->get_visible()) ++dialogs;
            window->Form().Exit1Click();
          },
          Glib::PRIORITY_LOW);
    };
    server.OnRequest = [closeWhileLoading](const std::string&) { closeWhileLoading(); };
    loads = std::make_unique<LoadWatch>(w.Browser().View());
    loads->OnChange = [&, window, closeWhileLoading](WebKitLoadEvent) {
      // The start page fails here (no name resolves); its error page loads
      // after it. A page opened before that is shown can be lost to it.
      if (!opened && loads->Shown() > 0) {
        opened = true;
        Glib::signal_idle().connect_once(
            [&server, window] {
              window->URLs().SetText(server.Url("/slow"));
              window->Form().RefreshAction.Execute();
            },
            Glib::PRIORITY_LOW);
      }
      closeWhileLoading();
    };
  };
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(createdBeforeStartPage);
  EXPECT_TRUE(aboutHidden);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(app.MainForm(), nullptr);
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"/slow"});
}

// A window property as text, read back from the X server.
std::string WindowProperty(Gtk::Window& window, const char* name, const char* type) {
  GdkAtom actualType{};
  int format = 0, length = 0;
  guchar* data = nullptr;
  if (!gdk_property_get(window.get_window()->gobj(), gdk_atom_intern(name, FALSE),
                        gdk_atom_intern(type, FALSE), 0, 1024, FALSE, &actualType, &format, &length,
                        &data))
    return "(none)";
  std::string text(reinterpret_cast<char*>(data), static_cast<size_t>(length));
  g_free(data);
  return text;
}

TEST(Application, TheMainWindowNamesTheProgramToTheDesktop) {
  TApplication app;
  std::string id, windowClass, title;
  app.OnCreated = [&] {
    Glib::signal_idle().connect_once(
        [&] {
          Gtk::Window& w = app.MainForm()->Window();
          id = WindowProperty(w, "_GTK_APPLICATION_ID", "UTF8_STRING");
          windowClass = WindowProperty(w, "WM_CLASS", "STRING");
          title = Glib::get_application_name();
          app.MainForm()->Form().Exit1Click();
        },
        Glib::PRIORITY_LOW);
  };
  EXPECT_EQ(app.Run(), 0);
  // The desktop entry's name; the class as the program's name ("yikes\0Yikes\0").
  EXPECT_EQ(id, "org.kettlefox.Yikes");
  EXPECT_EQ(windowClass, std::string("yikes\0Yikes\0", 12));
  EXPECT_EQ(title, ApplicationTitle);
}

TEST(Application, HelpAboutShowsTheModalDialogWhileTheWindowGetsNoIdleUpdate) {
  struct Seen {
    bool shownModal = false, windowEnabled = true, backKept = false, idleRan = false;
    int result = -1;
  } seen;
  TApplication app;
  // The callbacks outlive the frames that make them: they hold pointers.
  Seen* s = &seen;
  TApplication* a = &app;
  app.OnCreated = [s, a] {
    // Once the loop has handled what the start queued.
    Glib::signal_idle().connect_once(
        [s, a] {
          GtkMainForm& w = *a->MainForm();
          // Back is on until an idle update turns it off: keep it on.
          w.Form().BackAction.SetEnabled(true);
          const unsigned long runs = w.Idle().Runs();
          // The dialog mapped is looked at when the loop has nothing more
          // urgent: after the idle update that its mapping armed.
          a->Form1()->signal_map_event().connect([s, a, runs](GdkEventAny*) {
            Glib::signal_idle().connect_once(
                [s, a, runs] {
                  TForm1& dialog = *a->Form1();
                  s->shownModal = dialog.get_visible() && dialog.get_modal();
                  s->windowEnabled = a->MainForm()->Form().WindowEnabled();
                  s->backKept = a->MainForm()->Form().BackAction.Enabled();
                  s->idleRan = a->MainForm()->Idle().Runs() > runs;
                  dialog.SetModalResult(mrOk);
                },
                Glib::PRIORITY_LOW + 1);
            return false;
          });
          // The dialog runs once the activation has returned.
          a->Form1()->signal_hide().connect([s, a] {
            s->result = a->Form1()->ModalResult();
            Glib::signal_idle().connect_once([a] { a->MainForm()->Form().Exit1Click(); });
          });
          w.Get<Gtk::MenuItem>("About1").activate();
        },
        Glib::PRIORITY_LOW);
  };
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(seen.shownModal);
  EXPECT_FALSE(seen.windowEnabled);
  EXPECT_TRUE(seen.idleRan);
  EXPECT_TRUE(seen.backKept);
  EXPECT_EQ(seen.result, mrOk);
}

TEST(Application, ItsActionsBringTheDownloadsTheAboutDialogAndTheEndAsTheWindowsCommandsDo) {
  struct Seen {
    bool downloads = false, about = false, windowEnabled = true;
  } seen;
  TApplication app;
  Seen* s = &seen;
  TApplication* a = &app;
  app.OnCreated = [s, a] {
    Glib::signal_idle().connect_once(
        [s, a] {
          a->activate_action("downloads");
          s->downloads = RunUntil([a] {
            TDownloadsWindow* window = a->Shared()->Downloads.Window();
            return window != nullptr && window->get_visible();
          });
          a->Form1()->signal_map_event().connect([s, a](GdkEventAny*) {
            Glib::signal_idle().connect_once(
                [s, a] {
                  s->about = a->Form1()->get_visible() && a->Form1()->get_modal();
                  s->windowEnabled = a->MainForm()->Form().WindowEnabled();
                  a->Form1()->SetModalResult(mrOk);
                },
                Glib::PRIORITY_LOW);
            return false;
          });
          // The end waits for the dialog, which runs once the activation has
          // returned.
          a->Form1()->signal_hide().connect(
              [a] { Glib::signal_idle().connect_once([a] { a->activate_action("quit"); }); });
          a->activate_action("about");
        },
        Glib::PRIORITY_LOW);
  };
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(seen.downloads);
  EXPECT_TRUE(seen.about);
  EXPECT_FALSE(seen.windowEnabled);
  EXPECT_EQ(app.MainForm(), nullptr);
}

TEST(Application, QuittingWhileAPageLoopsOverDialogsEndsTheRun) {
  TestServer server;
  server.Serve("/trap", "<script>setTimeout(function(){for(;;)alert('LOOP')},100)</script>");
  TApplication app;
  TApplication* a = &app;
  bool opened = false, quitting = false;
  std::unique_ptr<LoadWatch> loads;
  // Once the page's dialog is up, the user quits.
  struct Hook {
    TApplication* app;
    bool* quitting;
  } hook{a, &quitting};
  const guint signal = g_signal_lookup("script-dialog", WEBKIT_TYPE_WEB_VIEW);
  const gulong id = g_signal_add_emission_hook(
      signal, 0,
      [](GSignalInvocationHint*, guint, const GValue*, gpointer data) -> gboolean {
        auto* h = static_cast<Hook*>(data);
        if (*h->quitting) return TRUE;
        *h->quitting = true;
        Glib::signal_idle().connect_once([h] { h->app->MainForm()->Form().Exit1Click(); },
                                         Glib::PRIORITY_LOW);
        return TRUE;
      },
      &hook, nullptr);
  app.OnCreated = [&, a] {
    GtkMainForm* window = a->MainForm();
    loads = std::make_unique<LoadWatch>(window->Browser().View());
    loads->OnChange = [&, window](WebKitLoadEvent) {
      if (opened || loads->Shown() == 0) return;
      opened = true;
      Glib::signal_idle().connect_once(
          [&server, window] {
            window->URLs().SetText(server.Url("/trap"));
            window->Form().RefreshAction.Execute();
          },
          Glib::PRIORITY_LOW);
    };
  };
  EXPECT_EQ(app.Run(), 0);
  g_signal_remove_emission_hook(signal, id);
  EXPECT_TRUE(quitting);
  EXPECT_EQ(app.MainForm(), nullptr);
  for (Gtk::Window* t : Gtk::Window::list_toplevels())
    EXPECT_FALSE(dynamic_cast<Gtk::Dialog*>(t) && t->get_visible()) << t->get_title();
}

TEST(Application, AltF4ToTheWindowManagerEndsTheRun) {
  TApplication app;
  bool sent = false, outlived = false;
  sigc::connection driver, check;
  app.OnCreated = [&] {
    driver = Glib::signal_idle().connect(
        [&] {
          // The window manager closes the window with the input focus.
          if (!app.MainForm()->Window().is_active()) return true;
          Type(GDK_KEY_F4, GDK_MOD1_MASK);
          sent = true;
          // The window manager's close request is handled before this;
          // the run ends soon after.
          check = Glib::signal_idle().connect(
              [&] {
                outlived = app.MainForm()->Window().get_visible();
                if (outlived) app.MainForm()->Form().Exit1Click();
                return false;
              },
              Glib::PRIORITY_LOW);
          return false;
        },
        Glib::PRIORITY_LOW);
  };
  EXPECT_EQ(app.Run(), 0);
  driver.disconnect();
  check.disconnect();
  EXPECT_TRUE(sent);
  EXPECT_FALSE(outlived);
  EXPECT_EQ(app.MainForm(), nullptr);
}

// The program with downloads saved to a folder of the test's own, unasked,
// driven from the loop by `script` once the main window has the keyboard.
class DownloadRun {
 public:
  // `paths`: of the server, given on the command line.
  explicit DownloadRun(std::function<void(GtkMainForm&)> script,
                       const std::vector<std::string>& paths = {})
      : App(Urls(Server, paths)) {
    gchar* made = g_dir_make_tmp("yikes-app-XXXXXX", nullptr);
    Folder = made;
    g_free(made);
    App.OnCreated = [this, script = std::move(script)] {
      GtkMainForm& w = *App.MainForm();
      w.PageWindows().Downloads.ChooseSaveFile = [this](GtkWidget*, const TSaveOffer& offer,
                                                        TSaveAnswer answer) {
        answer(TSaveChoice{In(offer.Name), false});
      };
      Glib::signal_idle().connect_once(
          [this, &w, script] {
            if (RunUntil([&] { return w.Window().is_active(); })) script(w);
            // A script that failed half way still ends the run, whatever
            // windows it left open.
            if (!EndsByItself)
              for (GtkMainForm* open : App.MainForms())
                if (open->Window().get_visible()) open->Window().hide();
          },
          Glib::PRIORITY_LOW);
    };
  }
  ~DownloadRun() {
    for (const std::string& name : FilesIn(Folder)) g_unlink(In(name).c_str());
    g_rmdir(Folder.c_str());
  }
  std::string In(const std::string& name) const { return Folder + "/" + name; }
  // Types the address into the address box and presses Enter.
  static void Open(GtkMainForm& w, const std::string& url) {
    w.URLs().SetText(url);
    w.URLs().Entry().grab_focus();
    Type(GDK_KEY_Return);
  }
  // The row of the `n`th download, once it has its first piece.
  static TDownloadRow* Row(GtkMainForm& w, size_t n) {
    TDownloadRow* row = nullptr;
    EXPECT_TRUE(RunUntil([&] {
      TDownloadsWindow* window = w.PageWindows().Downloads.Window();
      if (window == nullptr || window->Rows().size() <= n) return false;
      row = window->Rows()[n];
      return row->Job().Received() > 0;
    }));
    return row;
  }

  static std::vector<std::string> Urls(const RobustServer& server,
                                       const std::vector<std::string>& paths) {
    std::vector<std::string> urls;
    for (const std::string& path : paths) urls.push_back(server.Url(path));
    return urls;
  }

  RobustServer Server;
  TApplication App;
  std::string Folder;
  // The script has the run end another way than by the window.
  bool EndsByItself = false;
};

TEST(Application, QuittingWhileADownloadRunsAsksFirstAndStayingLetsItEnd) {
  bool asked = false, ended = false;
  std::string partial = "not looked at";
  DownloadRun run([&](GtkMainForm& w) {
    TDownloads& downloads = w.PageWindows().Downloads;
    SlowFile kept(run.Server, "kept.txt", false), dropped(run.Server, "dropped.txt", false);
    DownloadRun::Open(w, run.Server.Url(kept.Path));
    TDownloadRow* row = DownloadRun::Row(w, 0);
    ASSERT_NE(row, nullptr);
    const auto question = [&] {
      Gtk::MessageDialog* q = downloads.QuitQuestion();
      return q != nullptr && q->is_active() ? q : nullptr;
    };
    // Alt+F4 to the window manager, then the question's own close: both stay.
    Type(GDK_KEY_F4, GDK_MOD1_MASK);
    ASSERT_TRUE(RunUntil([&] { return question() != nullptr; }));
    asked = true;
    EXPECT_EQ(question()->property_text().get_value(), "Идут загрузки: 1. Прервать их и выйти?");
    EXPECT_EQ(question()->get_transient_for(), &w.Window());
    SaveScreenshot("quit-question");
    Type(GDK_KEY_Escape);
    ASSERT_TRUE(RunUntil([&] { return downloads.QuitQuestion() == nullptr; }));
    w.Form().Exit1Click();
    ASSERT_TRUE(RunUntil([&] { return question() != nullptr; }));
    Type(GDK_KEY_F4, GDK_MOD1_MASK);
    ASSERT_TRUE(RunUntil([&] { return downloads.QuitQuestion() == nullptr; }));
    EXPECT_TRUE(w.Window().get_visible());
    kept.Send();
    kept.Send();
    ASSERT_TRUE(RunUntil([&] { return row->Job().State() == TFileDownload::TState::Done; }));
    EXPECT_EQ(Contents(run.In("kept.txt")), kept.Sent);

    // The menu's Выход, then «Прервать и выйти»: the run ends, no part file left.
    ASSERT_TRUE(RunUntil([&] { return w.Window().is_active(); }));
    DownloadRun::Open(w, run.Server.Url(dropped.Path));
    ASSERT_NE(DownloadRun::Row(w, 1), nullptr);
    w.Form().Exit1Click();
    ASSERT_TRUE(RunUntil([&] { return question() != nullptr; }));
    Gtk::Widget* stop = question()->get_widget_for_response(Gtk::RESPONSE_ACCEPT);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(static_cast<Gtk::Button*>(stop)->get_label(), "Прервать и выйти");
    Click(*stop);
    ASSERT_TRUE(RunUntil([&] { return !w.Window().get_visible(); }));
    partial = Contents(run.In("dropped.txt"));
    ended = true;
  });
  EXPECT_EQ(run.App.Run(), 0);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(ended);
  EXPECT_EQ(partial, "<none>");
  EXPECT_EQ(FilesIn(run.Folder), std::vector<std::string>{"kept.txt"});
}

TEST(Application, ADownloadGoesOnWhileAWindowIsOpenAndClosingTheLastAsksAsQuittingDoes) {
  bool askedEarly = true, asked = false;
  std::string finished = "not looked at", partial = "not looked at";
  DownloadRun run([&](GtkMainForm& w) {
    TDownloads& downloads = w.PageWindows().Downloads;
    SlowFile kept(run.Server, "kept.txt", false), dropped(run.Server, "dropped.txt", false);
    GtkMainForm& second = run.App.NewWindow();
    // Once it has asked for its start page; then from the window's box,
    // whichever window has the keyboard.
    ASSERT_TRUE(RunUntil([&] { return !second.Form().History().VisitList().empty(); }));
    second.URLs().SetText(run.Server.Url(kept.Path));
    second.Form().URLsClick();
    TDownloadRow* row = DownloadRun::Row(second, 0);
    ASSERT_NE(row, nullptr);
    // The window that started it closes unasked: another stays open.
    second.Window().close();
    ASSERT_TRUE(RunUntil([&] { return run.App.MainForms().size() == 1; }));
    askedEarly = downloads.QuitQuestion() != nullptr;
    kept.Send();
    kept.Send();
    ASSERT_TRUE(RunUntil([&] { return row->Job().State() == TFileDownload::TState::Done; }));
    finished = Contents(run.In("kept.txt"));
    EXPECT_EQ(finished, kept.Sent);

    // The last window asks, as Выход does, when the window manager closes it.
    w.URLs().SetText(run.Server.Url(dropped.Path));
    w.Form().URLsClick();
    ASSERT_NE(DownloadRun::Row(w, 1), nullptr);
    w.Window().close();
    ASSERT_TRUE(RunUntil([&] {
      return downloads.QuitQuestion() != nullptr && downloads.QuitQuestion()->is_active();
    }));
    asked = true;
    Gtk::Widget* stop = downloads.QuitQuestion()->get_widget_for_response(Gtk::RESPONSE_ACCEPT);
    ASSERT_NE(stop, nullptr);
    Click(*stop);
    ASSERT_TRUE(RunUntil([&] { return !w.Window().get_visible(); }));
    partial = Contents(run.In("dropped.txt"));
  });
  EXPECT_EQ(run.App.Run(), 0);
  EXPECT_FALSE(askedEarly);
  EXPECT_TRUE(asked);
  EXPECT_EQ(partial, "<none>");
  EXPECT_EQ(FilesIn(run.Folder), std::vector<std::string>{"kept.txt"});
}

TEST(Application, AFileGivenOnTheCommandLineIsTheUsersOwnAndGetsTheSaveQuestion) {
  std::unique_ptr<SlowFile> file;
  std::string saved = "not looked at";
  DownloadRun run(
      [&](GtkMainForm& w) {
        TDownloadRow* row = DownloadRun::Row(w, 0);
        ASSERT_NE(row, nullptr);
        file->Send();
        file->Send();
        ASSERT_TRUE(RunUntil([&] { return row->Job().State() == TFileDownload::TState::Done; }));
        saved = Contents(run.In("given.txt"));
      },
      {"/given.txt"});
  // Served before the run asks for it, as the first page.
  file = std::make_unique<SlowFile>(run.Server, "given.txt", false);
  EXPECT_EQ(run.App.Run(), 0);
  EXPECT_EQ(saved, file->Sent);
  EXPECT_EQ(FilesIn(run.Folder), std::vector<std::string>{"given.txt"});
}

TEST(Application, AnEndFromOutsideStopsTheDownloadsAndLeavesNoFile) {
  std::unique_ptr<SlowFile> file;
  bool killed = false;
  DownloadRun run([&](GtkMainForm& w) {
    file = std::make_unique<SlowFile>(run.Server, "killed.txt", false);
    DownloadRun::Open(w, run.Server.Url(file->Path));
    ASSERT_NE(DownloadRun::Row(w, 0), nullptr);
    ASSERT_FALSE(FilesIn(run.Folder).empty());
    // As the session's end or a kill would: no question, no file.
    run.EndsByItself = kill(getpid(), SIGTERM) == 0;
    killed = run.EndsByItself;
  });
  EXPECT_EQ(run.App.Run(), 0);
  EXPECT_TRUE(killed);
  EXPECT_EQ(FilesIn(run.Folder), std::vector<std::string>{});
}

TEST(Application, ANewDownloadShowsItsWindowWithoutTheKeysAndCtrlShiftYBringsItBack) {
  bool done = false;
  DownloadRun run([&](GtkMainForm& w) {
    TDownloads& downloads = w.PageWindows().Downloads;
    run.Server.Serve("/done.txt", std::string(3000, 'd'), "text/plain",
                     {{"Content-Disposition", "attachment; filename=\"done.txt\""}});
    SlowFile cut(run.Server, "cut.txt", false), running(run.Server, "running.txt", false);
    DownloadRun::Open(w, run.Server.Url("/done.txt"));
    TDownloadRow* first = DownloadRun::Row(w, 0);
    ASSERT_NE(first, nullptr);
    TDownloadsWindow& window = *downloads.Window();
    ASSERT_TRUE(RunUntil([&] { return window.get_mapped(); }));
    SyncWithWindowManager();
    Drain();
    // The keys stay in the address box: what is typed goes there.
    EXPECT_TRUE(w.Window().is_active());
    EXPECT_FALSE(window.is_active());
    EXPECT_TRUE(w.URLs().Entry().has_focus());
    w.URLs().SetText("");
    Type(GDK_KEY_q);
    EXPECT_TRUE(RunUntil([&] { return w.URLs().Text() == "q"; })) << w.URLs().Text();

    DownloadRun::Open(w, run.Server.Url(cut.Path));
    ASSERT_NE(DownloadRun::Row(w, 1), nullptr);
    cut.Cut();
    DownloadRun::Open(w, run.Server.Url(running.Path));
    ASSERT_NE(DownloadRun::Row(w, 2), nullptr);
    ASSERT_TRUE(RunUntil([&] {
      return window.Rows()[1]->Job().State() == TFileDownload::TState::Failed &&
             window.Rows()[2]->StatusLabel().get_text().find("/с") != Glib::ustring::npos;
    }));
    SaveScreenshot("downloads-window");

    // Closed by the window manager, brought back from the address box and
    // from the page.
    struct Place {
      const char* name;
      Gtk::Widget* focus;
    };
    const Place places[] = {{"address box", &w.URLs().Entry()},
                            {"page", Glib::wrap(w.Browser().Widget())}};
    for (const Place& place : places) {
      SCOPED_TRACE(place.name);
      Click(first->NameLabel());
      ASSERT_TRUE(RunUntil([&] { return window.is_active(); }));
      Type(GDK_KEY_F4, GDK_MOD1_MASK);
      ASSERT_TRUE(RunUntil([&] { return !window.get_visible() && w.Window().is_active(); }));
      EXPECT_EQ(window.Rows().size(), 3u);
      place.focus->grab_focus();
      ASSERT_TRUE(RunUntil([&] { return place.focus->has_focus(); }));
      Type(GDK_KEY_y, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK));
      ASSERT_TRUE(RunUntil([&] { return window.get_visible() && window.is_active(); }));
    }
    running.Send();
    running.Send();
    ASSERT_TRUE(RunUntil([&] { return !window.Rows()[2]->Running(); }));
    EXPECT_EQ(Contents(run.In("running.txt")), running.Sent);
    done = true;
    w.Form().Exit1Click();
  });
  EXPECT_EQ(run.App.Run(), 0);
  EXPECT_TRUE(done);
}

TEST(Application, ClosingTheWindowWhileAPagesPrintDialogIsUpEndsTheRun) {
  TestServer server;
  // Asks to print on every press in it and every 300 ms.
  server.Serve("/print",
               "<title>print</title><script>onmousedown=function(){print()};"
               "setInterval(function(){print()},300)</script>");
  const struct {
    const char* name;
    std::function<void(GtkMainForm&)> close;
  } cases[] = {
      {"Alt+F4 to the window",
       [](GtkMainForm& w) {
         // The print dialog has the focus: the user clicks the window first.
         Click(w.URLs().Entry());
         ASSERT_TRUE(RunUntil([&] { return w.Window().is_active(); }));
         Type(GDK_KEY_F4, GDK_MOD1_MASK);
       }},
      {"Выход",
       [](GtkMainForm& w) {
         Click(w.Get<Gtk::MenuItem>("File1"));
         Gtk::MenuItem& exit = w.Get<Gtk::MenuItem>("Exit1");
         ASSERT_TRUE(RunUntil([&] { return exit.get_mapped() && exit.get_allocated_width() > 1; }));
         Click(exit);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TApplication app;
    bool up = false, closed = false;
    std::unique_ptr<LoadWatch> loads;
    app.OnCreated = [&] {
      GtkMainForm& w = *app.MainForm();
      loads = std::make_unique<LoadWatch>(w.Browser().View());
      Glib::signal_idle().connect_once(
          [&] {
            [&] {
              // The start page's error page first: a page opened before it
              // shows can be lost to it.
              ASSERT_TRUE(RunUntil([&] { return loads->Shown() > 0; }));
              w.URLs().SetText(server.Url("/print"));
              w.Form().RefreshAction.Execute();
              ASSERT_TRUE(RunUntil([&] { return loads->Shown() > 1; }));
              Click(*Glib::wrap(w.Browser().Widget()));
              ASSERT_TRUE(RunUntil([&] {
                Gtk::Window* print = w.PageArea().PrintDialog().Window();
                return print != nullptr && print->get_mapped();
              }));
              // The dialog stands over the window's menu: the user moves it
              // to the screen's far corner.
              Gtk::Window& print = *w.PageArea().PrintDialog().Window();
              GdkRectangle area{};
              gdk_monitor_get_workarea(gdk_display_get_monitor_at_window(
                                           gdk_display_get_default(), print.get_window()->gobj()),
                                       &area);
              const int x = area.x + area.width - print.get_width(),
                        y = area.y + area.height - print.get_height();
              print.move(x, y);
              SyncWithWindowManager();
              ASSERT_TRUE(RunUntil([&] {
                int atX = 0, atY = 0;
                print.get_window()->get_root_origin(atX, atY);
                return atX >= x - 50 && atY >= y - 50;
              }));
              up = true;
              c.close(w);
              closed = RunUntil([&] { return !w.Window().get_visible(); });
            }();
            // Else the run is ended for the next case.
            if (w.Window().get_visible()) {
              w.PageArea().PrintDialog().Close();
              w.Form().Exit1Click();
            }
          },
          Glib::PRIORITY_LOW);
    };
    EXPECT_EQ(app.Run(), 0);
    loads.reset();
    EXPECT_TRUE(up);
    EXPECT_TRUE(closed);
    EXPECT_EQ(app.MainForm(), nullptr);
    for (Gtk::Window* t : Gtk::Window::list_toplevels())
      EXPECT_FALSE(t->get_visible()) << G_OBJECT_TYPE_NAME(t->gobj()) << " " << t->get_title();
  }
}

}  // namespace
}  // namespace yikes::test
