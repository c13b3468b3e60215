// The whole program's start and end, under Xvfb and a window manager.
#include <gtest/gtest.h>

#include "about/AboutDialog.h"
#include "app/Application.h"
#include "core/Constants.h"
#include "main/GtkMainForm.h"
#include "tests/FakeInput.h"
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
  bool opened = false;
  app.OnCreated = [&] {
    GtkMainForm* window = app.MainForm();
    GtkMainForm& w = *window;
    createdBeforeStartPage =
        app.Form1() != nullptr && w.URLs().Text().empty() && w.Form().History().VisitList().empty();
    aboutHidden = !app.Form1()->get_visible() && w.Window().get_visible();
    // Once the start page is asked for, a slow page loads; the window is
    // closed while it does.
    Glib::signal_timeout().connect(
        [&, window] {
          GtkMainForm& w = *window;
          // The start page fails here (no name resolves); its error page
          // loads after it. A page opened before that can be lost to it.
          if (!opened) {
            if (w.Form().History().VisitList().empty() ||
                webkit_web_view_is_loading(w.Browser().View()))
              return true;
            w.URLs().SetText(server.Url("/slow"));
            w.Form().RefreshAction.Execute();
            opened = true;
            return true;
          }
          if (w.StopImageIndex() != StopImageLoading || server.Requests().empty()) return true;
          for (Gtk::Window* t : Gtk::Window::list_toplevels())
            if (dynamic_cast<Gtk::Dialog*>(t) && t->get_visible()) ++dialogs;
          w.Form().Exit1Click();
          return false;
        },
        20);
  };
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(createdBeforeStartPage);
  EXPECT_TRUE(aboutHidden);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(app.MainForm(), nullptr);
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"/slow"});
}

TEST(Application, HelpAboutShowsTheModalDialogWhileTheWindowGetsNoIdleUpdate) {
  struct Seen {
    bool shownModal = false, windowEnabled = true, backKept = false;
    int result = -1;
  } seen;
  TApplication app;
  // The callbacks outlive the frames that make them: they hold pointers.
  Seen* s = &seen;
  TApplication* a = &app;
  app.OnCreated = [s, a] {
    Glib::signal_timeout().connect_once(
        [s, a] {
          GtkMainForm& w = *a->MainForm();
          // Back is on until an idle update turns it off: keep it on.
          w.Form().BackAction.SetEnabled(true);
          Glib::signal_timeout().connect_once(
              [s, a] {
                TForm1& dialog = *a->Form1();
                s->shownModal = dialog.get_visible() && dialog.get_modal();
                s->windowEnabled = a->MainForm()->Form().WindowEnabled();
                s->backKept = a->MainForm()->Form().BackAction.Enabled();
                dialog.SetModalResult(mrOk);
              },
              300);
          w.Get<Gtk::MenuItem>("About1").activate();
          s->result = a->Form1()->ModalResult();
          w.Form().Exit1Click();
        },
        100);
  };
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(seen.shownModal);
  EXPECT_FALSE(seen.windowEnabled);
  EXPECT_TRUE(seen.backKept);
  EXPECT_EQ(seen.result, mrOk);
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

}  // namespace
}  // namespace yikes::test
