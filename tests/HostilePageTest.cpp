// Pages that try to make the window lie about where the user is, trap the
// user in dialogs, or flood the window with navigations.
#include <libsoup/soup.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

#include "tests/RobustFixture.h"

namespace yikes::test {
namespace {

class Hostile : public Browsing {
 protected:
  // Both name the page on screen, once the page has come to rest: what the
  // page set going has reached the engine, and no load is under way.
  bool NamesAtRest(const std::string& url) {
    RoundTrip();
    return RunUntil([&] {
      return !webkit_web_view_is_loading(browser.View()) && urls.text == url && status.text == url;
    });
  }
  bool Reported(const std::string& url) {
    return RunUntil(
        [&] { return std::find(reports.begin(), reports.end(), url) != reports.end(); });
  }
  // The browser's dialog for the page, once it shows.
  Gtk::Dialog* DialogShown() {
    Gtk::Dialog* shown = nullptr;
    RunUntil([&] {
      auto windows = page.Dialogs().Windows();
      shown = windows.empty() ? nullptr : windows.back();
      return shown != nullptr && shown->get_mapped();
    });
    return shown;
  }
};

TEST_F(Hostile, AtRestTheBoxNamesThePageOnScreen) {
  // The user's click: a leave-page prompt shows only after one.
  const std::string click =
      "<style>body{margin:0}</style><div style='width:400px;height:300px'>x</div>";
  server.Serve("/bank", "<title>bank</title>login");
  server.Handle("/nocontent", [](SoupServerMessage* m) {
    soup_server_message_set_status(m, SOUP_STATUS_NO_CONTENT, nullptr);
  });
  server.Stall("/slow");
  server.Serve("/file", "data", "application/octet-stream",
               {{"Content-Disposition", "attachment; filename=f.bin"}});
  // Downloads are cancelled in the save dialog.
  windows.Downloads.ChooseSaveFile = [](GtkWidget*, const TSaveOffer&, TSaveAnswer answer) {
    answer(std::nullopt);
  };
  const struct {
    const char* name;
    std::string page;         // served as the page on screen
    std::string script = "";  // what the page does then
    std::string target;       // the address it reports
    bool stay = false;        // the user stays at a leave-page prompt
  } cases[] = {
      {.name = "frame of another site",
       .page = "<h1>EVIL</h1><iframe src='/bank' width=10 height=10></iframe>",
       .target = "/bank"},
      {.name = "no content",
       .page = "a",
       .script = "location.href='/nocontent'",
       .target = "/nocontent"},
      {.name = "stopped",
       .page = "a",
       .script = "location.href='/slow';setTimeout(function(){window.stop()},300)",
       .target = "/slow"},
      {.name = "cancelled download",
       .page = "a",
       .script = "location.href='/file'",
       .target = "/file"},
      {.name = "leave-page prompt kept",
       .page = click + "<script>onbeforeunload=function(e){e.preventDefault();"
                       "return e.returnValue='stay?'}</script>",
       .script = "location.href='/bank'",
       .target = "/bank",
       .stay = true},
      {.name = "mail address",
       .page = "a",
       .script = "location.href='mailto:x@kettlefox.example'",
       .target = "mailto:x@kettlefox.example"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "/page" + std::to_string(++n);
    server.Serve(path, c.page);
    Open(server.Url(path));
    ASSERT_TRUE(NamesAtRest(server.Url(path)));
    if (c.stay) ClickAt(browser.Widget(), 50, 50);
    if (!c.script.empty()) Run(c.script);
    const std::string target = c.target.starts_with("/") ? server.Url(c.target) : c.target;
    ASSERT_TRUE(Reported(target));
    if (c.stay) {
      Gtk::Dialog* dialog = DialogShown();
      ASSERT_NE(dialog, nullptr);
      PressKey(GTK_WIDGET(dialog->gobj()), GDK_KEY_Escape);
    }
    EXPECT_TRUE(NamesAtRest(server.Url(path))) << urls.text << " / " << status.text;
    // Every report still went to the history.
    const Strings& visits = form.History().VisitList();
    EXPECT_NE(std::find(visits.begin(), visits.end(), target), visits.end());
  }
  ExpectConsistentRecord();
}

const char* AlertLoop =
    "<title>trap</title><script>setTimeout(function(){for(;;)alert('LOOP')},200)"
    "</script>";

TEST_F(Hostile, AUserNavigationLeavesADialogLoop) {
  server.Serve("/trap", AlertLoop);
  server.Serve("/free", "<title>free</title>");
  const struct {
    const char* name;
    std::function<void()> act;
    const char* expectTitle;
  } cases[] = {
      {"Enter",
       [this] {
         urls.SetText(server.Url("/free"));
         form.URLsKeyDown(VK_RETURN, 0);
       },
       "free"},
      {"Refresh", [this] { form.RefreshAction.Execute(); }, "trap"},
      {"Back", [this] { form.BackAction.Execute(); }, "free"},
  };
  Open(server.Url("/free"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(server.Url("/trap"));
    ASSERT_NE(DialogShown(), nullptr);
    const int before = server.Hits("/trap") + server.Hits("/free");
    c.act();
    ASSERT_TRUE(RunUntil([&] { return server.Hits("/trap") + server.Hits("/free") > before; }));
    ASSERT_TRUE(RunUntil([&] { return Title(browser.View()) == c.expectTitle; }));
    if (std::string(c.expectTitle) == "free") {
      ASSERT_TRUE(RunUntil([&] { return events.back() == ']'; }));
      EXPECT_TRUE(page.Dialogs().Windows().empty());
    }
  }
  // Stop answers the open dialog, and the page shows no more.
  Open(server.Url("/trap"));
  ASSERT_NE(DialogShown(), nullptr);
  form.StopAction.Execute();
  EXPECT_TRUE(page.Dialogs().Windows().empty());
  // The page is still spinning: a navigation still gets through.
  Open(server.Url("/free"));
  EXPECT_TRUE(RunUntil([&] { return Title(browser.View()) == "free"; }));
  EXPECT_TRUE(page.Dialogs().Windows().empty());
  EXPECT_EQ(errors, 0);
}

TEST_F(Hostile, ASecondDialogSoonOffersToBlockThePagesDialogs) {
  server.Serve("/two",
               "<script>setTimeout(function(){alert('one');alert('two');alert('three');"
               "document.title='done'},100)</script>");
  Open(server.Url("/two"));
  Gtk::Dialog* first = DialogShown();
  ASSERT_NE(first, nullptr);
  auto checkBox = [](Gtk::Dialog* d) -> Gtk::CheckButton* {
    for (Gtk::Widget* w : d->get_content_area()->get_children())
      if (auto* c = dynamic_cast<Gtk::CheckButton*>(w)) return c;
    return nullptr;
  };
  EXPECT_EQ(checkBox(first), nullptr);
  PressKey(GTK_WIDGET(first->gobj()), GDK_KEY_Return);
  // The second is told by its check box: it may take the first one's address.
  ASSERT_TRUE(RunUntil([&] {
    auto windows = page.Dialogs().Windows();
    return !windows.empty() && windows.back()->get_mapped() && checkBox(windows.back());
  }));
  Gtk::Dialog* second = page.Dialogs().Windows().back();
  Gtk::CheckButton* block = checkBox(second);
  EXPECT_EQ(block->get_label(), "Запретить этой странице показывать диалоги");
  // Ticked with the space bar, then OK.
  block->grab_focus();
  PressKey(GTK_WIDGET(second->gobj()), GDK_KEY_space);
  ASSERT_TRUE(block->get_active());
  second->response(Gtk::RESPONSE_OK);
  // The third never shows: the page goes on to its end.
  EXPECT_TRUE(RunUntil([&] { return Title(browser.View()) == "done"; }));
  EXPECT_TRUE(page.Dialogs().Windows().empty());
}

TEST_F(Hostile, AFragmentFloodIsMergedAndTheWindowStaysFree) {
  server.Serve("/flood",
               "<title>flood</title><script>var i=0;setInterval(function(){"
               "for(var k=0;k<50;k++)location.hash='h'+(i++)},5)</script>");
  server.Serve("/calm", "<title>calm</title>");
  Open(server.Url("/flood"));
  // Thousands of jumps have happened in the page.
  size_t jumps = 0;
  ASSERT_TRUE(RunUntil([&] {
    jumps = static_cast<size_t>(std::atoi(Eval(browser.View(), "i").c_str()));
    return jumps > 5000;
  }));
  // Bursts are merged: a burst's worth is reported, then only the last of it
  // (a loaded machine may pause the page long enough to end a burst).
  EXPECT_LT(reports.size() * 50, jumps) << reports.size() << " reports of " << jumps;
  EXPECT_LT(form.History().VisitList().size() * 50, jumps);
  const size_t recorded = form.History().VisitList().size();
  // Refresh and a typed address reach the server meanwhile.
  const int before = server.Hits("/flood");
  form.RefreshAction.Execute();
  ASSERT_TRUE(RunUntil([&] { return server.Hits("/flood") > before; }));
  Open(server.Url("/calm"));
  EXPECT_TRUE(RunUntil([&] { return Title(browser.View()) == "calm"; }));
  EXPECT_TRUE(NamesAtRest(server.Url("/calm")));
  EXPECT_LE(form.History().VisitList().size(), recorded + 2 + 2 * TReportGate::Burst);
}

TEST_F(Hostile, AFragmentBurstReportsItsLastOnceItEnds) {
  server.Serve("/burst",
               "<title>burst</title><script>function go(){for(var k=0;k<200;k++)"
               "location.hash='b'+k;document.title='jumped'}</script>");
  Open(server.Url("/burst"));
  Run("go()");
  ASSERT_TRUE(RunUntil([&] { return Title(browser.View()) == "jumped"; }));
  // The last one is reported once the burst is over, and the page rests on it.
  const std::string last = server.Url("/burst#b199");
  EXPECT_TRUE(Reported(last));
  EXPECT_TRUE(NamesAtRest(last));
  // Merged: a burst's worth, then the last (a loaded machine may pause the
  // reports long enough to end a burst early, but not for every jump).
  EXPECT_LT(reports.size() * 4, 200u) << reports.size() << " reports of 200 jumps";
}

}  // namespace
}  // namespace yikes::test
