// Pages that try to make the window lie about where the user is, trap the
// user in dialogs, or flood the window with navigations.
#include <glib/gstdio.h>
#include <gtk/gtkunixprint.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "page/PopupWindow.h"
#include "support/TypingGuard.h"
#include "tests/GtkTestKit.h"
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
  // The browser's dialog for the page (or another page's), once it shows.
  Gtk::Dialog* DialogShown() { return DialogShown(page); }
  Gtk::Dialog* DialogShown(TPageArea& area) {
    Gtk::Dialog* shown = nullptr;
    RunUntil([&] {
      auto windows = area.Dialogs().Windows();
      shown = windows.empty() ? nullptr : windows.back();
      return shown != nullptr && shown->get_mapped();
    });
    return shown;
  }
  // The page's print dialog, once it shows.
  Gtk::PrintUnixDialog* PrintShown() {
    RunUntil([&] {
      Gtk::PrintUnixDialog* shown = page.PrintDialog().Window();
      return shown != nullptr && shown->get_mapped();
    });
    return page.PrintDialog().Window();
  }
  // How many times the page has asked to print, as its title counts them.
  int PrintAsks() { return std::atoi(Title(browser.View()).c_str()); }
  bool PrintAsksReach(int count) {
    return RunUntil([&] { return PrintAsks() >= count; });
  }
};

// The print dialogs up, the engine's own included.
int PrintDialogsUp() {
  int up = 0;
  for (Gtk::Window* w : Gtk::Window::list_toplevels())
    if (GTK_IS_PRINT_UNIX_DIALOG(w->gobj()) && w->get_visible()) ++up;
  return up;
}

// The work area of the monitor that shows the window.
GdkRectangle WorkArea(Gtk::Window& window) {
  GdkRectangle area{};
  gdk_monitor_get_workarea(
      gdk_display_get_monitor_at_window(gdk_display_get_default(), window.get_window()->gobj()),
      &area);
  return area;
}

// Inside `outer` whole.
bool Within(const Gdk::Rectangle& inner, const Gdk::Rectangle& outer) {
  return inner.get_width() > 0 && inner.get_height() > 0 && inner.get_x() >= outer.get_x() &&
         inner.get_y() >= outer.get_y() &&
         inner.get_x() + inner.get_width() <= outer.get_x() + outer.get_width() &&
         inner.get_y() + inner.get_height() <= outer.get_y() + outer.get_height();
}

// A control's place in its window, as laid out.
Gdk::Rectangle PlaceIn(Gtk::Widget& widget, Gtk::Window& window) {
  int x = 0, y = 0;
  widget.translate_coordinates(window, 0, 0, x, y);
  return {x, y, widget.get_allocated_width(), widget.get_allocated_height()};
}

// The dialog fits the screen's work area, and its first line (who asks) and
// its buttons are laid out whole inside it, on screen.
void ExpectOnScreen(Gtk::Dialog& dialog, Gtk::Window& parent) {
  ASSERT_TRUE(RunUntil([&] { return dialog.get_mapped() && dialog.get_allocated_width() > 1; }));
  const GdkRectangle area = WorkArea(parent);
  const Gdk::Rectangle inside{0, 0, dialog.get_allocated_width(), dialog.get_allocated_height()};
  EXPECT_LE(inside.get_width(), area.width);
  EXPECT_LE(inside.get_height(), area.height);
  std::vector<Gtk::Widget*> shown{dialog.get_content_area()->get_children().front()};
  for (int response : {Gtk::RESPONSE_OK, Gtk::RESPONSE_CANCEL})
    if (Gtk::Widget* button = dialog.get_widget_for_response(response)) shown.push_back(button);
  ASSERT_GE(shown.size(), 2u);
  for (Gtk::Widget* w : shown) {
    EXPECT_TRUE(w->get_mapped());
    EXPECT_TRUE(Within(PlaceIn(*w, dialog), inside))
        << G_OBJECT_TYPE_NAME(w->gobj()) << " at " << PlaceIn(*w, dialog).get_x() << ","
        << PlaceIn(*w, dialog).get_y() << " in " << inside.get_width() << "x"
        << inside.get_height();
  }
}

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
  // Enter answers once the dialog has had the keyboard for a moment.
  RunFor(TTypingGuard::SettleUs / 1000 + 100);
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

// A page that asks to print on every press in it and every 300 ms, counting
// its asks in its title.
const char* PrintLoop =
    "<style>body{margin:0}</style><div style='width:400px;height:300px'>x</div><script>"
    "var n=0;function ask(){print();document.title=++n+' asks'}"
    "onmousedown=ask;setInterval(ask,300)</script>";

TEST_F(Hostile, APrintLoopGetsOneDialogAClickTitledWithTheSiteAndNoneUnasked) {
  server.Serve("/print", PrintLoop);
  server.Serve("/free", "<title>free</title>");
  Open(server.Url("/print"));
  // Asked, and refused unseen.
  ASSERT_TRUE(PrintAsksReach(3));
  EXPECT_EQ(PrintDialogsUp(), 0);
  for (const char* round : {"first click", "second click"}) {
    SCOPED_TRACE(round);
    ClickAt(browser.Widget(), 50, 50);
    Gtk::PrintUnixDialog* dialog = PrintShown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->get_title(), "Печать страницы 127.0.0.1");
    // Over the page's window, holding nothing.
    EXPECT_EQ(dialog->get_transient_for(), &window);
    EXPECT_FALSE(dialog->get_modal());
    // The page asks on, well past the click's second: still that one.
    ASSERT_TRUE(PrintAsksReach(PrintAsks() + 4));
    EXPECT_EQ(PrintDialogsUp(), 1);
    EXPECT_EQ(page.PrintDialog().Window(), dialog);
    PressKey(GTK_WIDGET(dialog->gobj()), GDK_KEY_Escape);
    ASSERT_TRUE(RunUntil([&] { return page.PrintDialog().Window() == nullptr; }));
    // The click is spent: Escape is the end of it.
    ASSERT_TRUE(PrintAsksReach(PrintAsks() + 4));
    EXPECT_EQ(PrintDialogsUp(), 0);
  }
  // The user's navigation closes it.
  ClickAt(browser.Widget(), 50, 50);
  ASSERT_NE(PrintShown(), nullptr);
  Open(server.Url("/free"));
  EXPECT_EQ(page.PrintDialog().Window(), nullptr);
  EXPECT_EQ(PrintDialogsUp(), 0);
  EXPECT_EQ(errors, 0);
}

TEST_F(Hostile, ThePagesPrintDialogPrintsWithTheUsersChoices) {
  server.Serve("/print",
               "<style>body{margin:0}</style>"
               "<div style='width:400px;height:300px' onclick='print()'>Печать</div>");
  Open(server.Url("/print"));
  ClickAt(browser.Widget(), 50, 50);
  Gtk::PrintUnixDialog* dialog = PrintShown();
  ASSERT_NE(dialog, nullptr);
  // To a file, as the user would choose it.
  const std::string file =
      std::string(g_get_tmp_dir()) + "/printed-" + std::to_string(g_get_monotonic_time()) + ".pdf";
  auto settings = Gtk::PrintSettings::create();
  settings->set_printer("Print to File");
  settings->set(GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  settings->set(GTK_PRINT_SETTINGS_OUTPUT_URI, Glib::filename_to_uri(file));
  dialog->set_settings(settings);
  ASSERT_TRUE(RunUntil([&] {
    auto printer = dialog->get_selected_printer();
    return printer && printer->get_name() == "Print to File";
  }));
  ClickButton(*dynamic_cast<Gtk::Button*>(dialog->get_widget_for_response(Gtk::RESPONSE_OK)));
  EXPECT_EQ(page.PrintDialog().Window(), nullptr);
  std::string printed;
  ASSERT_TRUE(RunUntil([&] {
    return Glib::file_test(file, Glib::FILE_TEST_EXISTS) &&
           (printed = Glib::file_get_contents(file)).find("%%EOF") != std::string::npos;
  }));
  EXPECT_TRUE(printed.starts_with("%PDF"));
  g_remove(file.c_str());
  EXPECT_EQ(errors, 0);
}

TEST_F(Hostile, LongTextsWrapWithinTheScreenAndKeepTheSiteAndTheButtonsInSight) {
  const std::string word(5000, 'W');
  std::string lines;
  for (int i = 0; i < 300; ++i) lines += "line " + std::to_string(i) + "\\n";
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"one long word", "alert('" + word + "')"},
      {"many lines", "confirm('" + lines + "')"},
      {"long word asking", "prompt('" + word + "', '" + word + "')"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "/long" + std::to_string(++n);
    server.Serve(path, "<script>setTimeout(function(){" + c.script + "},100)</script>");
    Open(server.Url(path));
    Gtk::Dialog* dialog = DialogShown();
    ASSERT_NE(dialog, nullptr);
    auto* site = dynamic_cast<Gtk::Label*>(dialog->get_content_area()->get_children().front());
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->get_text(), "Страница 127.0.0.1 сообщает:");
    ExpectOnScreen(*dialog, window);
    PressKey(GTK_WIDGET(dialog->gobj()), GDK_KEY_Escape);
    ASSERT_TRUE(RunUntil([&] { return page.Dialogs().Windows().empty(); }));
  }
  // A site's login with a long realm, whole words of it and one long word.
  const std::string realms[] = {std::string(200, 'R'), "Раздел " + std::string(180, 'x')};
  for (const std::string& realm : realms) {
    RobustServer site;
    site.Serve("/members", "<title>members</title>");
    site.RequireLogin("/members", realm, "ann", "s3cret");
    urls.SetText(site.Url("/members"));
    form.URLsKeyDown(VK_RETURN, 0);
    Gtk::Dialog* prompt = nullptr;
    ASSERT_TRUE(RunUntil([&] {
      const auto windows = page.Logins().Windows();
      prompt = windows.empty() ? nullptr : windows.back();
      return prompt != nullptr && prompt->get_mapped();
    }));
    auto* line = dynamic_cast<Gtk::Label*>(prompt->get_content_area()->get_children().front());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->get_text(), "Сайт " + site.Url("").substr(7) + " просит войти.");
    ExpectOnScreen(*prompt, window);
    PressKey(GTK_WIDGET(prompt->gobj()), GDK_KEY_Escape);
    ASSERT_TRUE(RunUntil([&] { return page.Logins().Windows().empty() && events.back() == ']'; }));
  }
  EXPECT_EQ(errors, 0);
}

TEST_F(Hostile, APagesLoginPromptClosesWhenTheUserGoesElsewhere) {
  server.Stall("/slow");
  RobustServer site;
  site.Serve("/members", "<title>members</title>");
  site.RequireLogin("/members", "members", "ann", "s3cret");
  server.Serve("/framed", "<title>framed</title><iframe src='" + site.Url("/members") + "'>");
  const struct {
    const char* name;
    std::string page;
  } cases[] = {
      {"the page", site.Url("/members")},
      {"a frame of another site", server.Url("/framed")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    urls.SetText(c.page);
    form.URLsKeyDown(VK_RETURN, 0);
    ASSERT_TRUE(RunUntil([&] {
      const auto windows = page.Logins().Windows();
      return !windows.empty() && windows.back()->get_mapped();
    }));
    // Somewhere that takes its time: the page stays until it answers.
    urls.SetText(server.Url("/slow"));
    form.URLsKeyDown(VK_RETURN, 0);
    EXPECT_TRUE(page.Logins().Windows().empty());
    // Nothing was sent in the user's name.
    EXPECT_EQ(site.Hits("/members"), 0);
  }
  EXPECT_EQ(errors, 0);
}

// A page that shows in its title what its frames tell it, with its frame:
// of `frameUrl`, sandboxed as `sandbox` says.
std::string FramingPage(const std::string& frameUrl, const std::string& sandbox = "") {
  std::string page =
      "<meta charset=utf-8><title>top</title>"
      "<script>onmessage=function(e){document.title=e.data}</script><iframe ";
  return page.append(sandbox).append(" src='").append(frameUrl).append("'></iframe>");
}

// A frame's page whose script tells the top page an answer (`tell`) and may
// make children of its own (`child`).
std::string FramePage(const std::string& script) {
  return R"(<meta charset=utf-8><body><script>
function tell(answer) { top.postMessage('answer ' + answer, '*'); }
function child() {
  var c = document.createElement('iframe'); document.body.appendChild(c); return c;
}
)" + script +
         "</script>";
}

TEST_F(Hostile, AFrameOfAnotherSiteIsAnsweredAtOnceAsCancelledWhateverWayItAsks) {
  const struct {
    const char* name;
    std::string script;
    const char* answer;
    std::string sandbox = "";
  } cases[] = {
      {"prompt", "tell(prompt('Пароль'))", "null"},
      {"alert", "tell(alert('Внимание'))", "undefined"},
      {"confirm", "tell(confirm('Продолжить?'))", "false"},
      {"its blank child's", "tell(child().contentWindow.prompt('Пароль'))", "null"},
      {"a blank child's on the frame's own window",
       "var w = child().contentWindow; tell(w.Function.prototype.call.call(w.prompt, window, 'П'))",
       "null"},
      {"its srcdoc child's",
       R"(var c = document.createElement('iframe');
          c.srcdoc = '<script>parent.tell(prompt("Пароль"))<\/script>';
          document.body.appendChild(c))",
       "null"},
      {"a child it writes",
       R"(var d = child().contentDocument; d.open();
          d.write('<script>parent.tell(prompt("Пароль"))<\/script>'); d.close())",
       "null"},
      {"a javascript: child's", R"(child().src = 'javascript:parent.tell(prompt("Пароль"))')",
       "null"},
      {"its own, deleted and replaced",
       R"(try { delete window.prompt; } catch (e) {}
          try { window.prompt = function() { return 'mine'; }; } catch (e) {}
          try { Object.defineProperty(window, 'prompt', {value: function() { return 'mine'; }}); }
          catch (e) {}
          tell(prompt('Пароль')))",
       "null"},
      {"sandboxed, with scripts and modals allowed", "tell(prompt('Пароль'))", "null",
       "sandbox='allow-scripts allow-modals'"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string frame = "/frame" + std::to_string(++n), top = "/top" + std::to_string(n);
    server.Serve(frame, FramePage(c.script));
    server.Serve(top, FramingPage(server.OtherSiteUrl(frame), c.sandbox));
    Open(server.Url(top));
    // Its script goes on with the answer: no dialog was waited on.
    EXPECT_TRUE(RunUntil([&] {
      return Title(browser.View()) == std::string("answer ") + c.answer;
    })) << Title(browser.View());
    EXPECT_TRUE(page.Dialogs().Windows().empty());
  }
  EXPECT_EQ(errors, 0);
}

TEST_F(Hostile, APageAndFramesOfItsSiteKeepTheirDialogsTitledWithTheSite) {
  RobustServer otherPort;
  const std::string ask = "tell(prompt('Пароль', 'да'))";
  otherPort.Serve("/frame", FramePage(ask));
  server.Serve("/frame", FramePage(ask));
  server.Serve("/blank", FramePage("tell(child().contentWindow.prompt('Пароль', 'да'))"));
  const struct {
    const char* name;
    std::string page;
  } cases[] = {
      {"the page itself", FramingPage("about:blank") + "<script>setTimeout(function(){"
                                                       "document.title='answer '+prompt('', 'да')"
                                                       "},100)</script>"},
      {"a frame of the same origin", FramingPage(server.Url("/frame"))},
      {"a frame of another port", FramingPage(otherPort.Url("/frame"))},
      {"a frame's blank child", FramingPage(server.Url("/blank"))},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string top = "/top" + std::to_string(++n);
    server.Serve(top, c.page);
    // Its load ends once the dialog is answered.
    urls.SetText(server.Url(top));
    form.URLsKeyDown(VK_RETURN, 0);
    Gtk::Dialog* dialog = DialogShown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->get_title(), "Сообщение страницы 127.0.0.1");
    dialog->response(Gtk::RESPONSE_OK);
    EXPECT_TRUE(RunUntil([&] { return Title(browser.View()) == "answer да"; }))
        << Title(browser.View());
  }
  EXPECT_EQ(errors, 0);
}

TEST_F(Hostile, AFramesCallOnAWindowOfItsSiteAsksInThatWindowsName) {
  // On a click, the frame opens a page of its own site, then calls its
  // prompt on the frame's own window.
  server.Serve("/popup", "<title>popup</title>");
  server.Serve("/frame", FramePage(R"(
document.body.style.margin = 0;
document.body.innerHTML = "<div style='width:400px;height:300px'>x</div>";
onclick = function() {
  var w = open('/popup');
  var wait = setInterval(function() {
    if (w.location.pathname != '/popup' || w.document.readyState != 'complete') return;
    clearInterval(wait);
    tell(w.prompt.call(window, 'Пароль'));
  }, 20);
};)"));
  server.Serve("/top", "<style>body{margin:0} iframe{border:0;width:400px;height:300px}</style>" +
                           FramingPage(server.OtherSiteUrl("/frame")));
  Open(server.Url("/top"));
  ClickAt(browser.Widget(), 50, 50);
  ASSERT_TRUE(RunUntil([&] { return !windows.Popups.Windows().empty(); }));
  // The opened page's dialog, never the framing page's.
  Gtk::Dialog* dialog = DialogShown(windows.Popups.Windows().back()->PageArea());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->get_title(), "Сообщение страницы localhost");
  EXPECT_TRUE(page.Dialogs().Windows().empty());
  dialog->response(Gtk::RESPONSE_CANCEL);
  EXPECT_TRUE(RunUntil([&] { return Title(browser.View()) == "answer null"; }));
  EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace yikes::test
