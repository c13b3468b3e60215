// Windows a page opens: on a user's click, a plain window of the browser's
// own whose navigations stay its own, one a click, within the screen and
// under its address; without a click, none.
#include "browser/EngineContext.h"
#include "page/PopupWindow.h"
#include "tests/RobustFixture.h"

namespace yikes::test {
namespace {

const char* OpenerPage =
    "<title>opener</title><style>body{margin:0} a,button{display:block;width:300px;"
    "height:100px;margin:0;border:0;padding:0}</style>"
    "<a id=link target=_blank href='/one'>link</a>"
    "<button id=button onclick=\"window.open('/two')\">button</button>";

TEST_F(Browsing, ClickOpensAPlainWindowWhoseNavigationsStayItsOwn) {
  server.Serve("/", OpenerPage);
  server.Serve("/one", "<title>Window one</title>");
  server.Serve("/two", "<title>Window two</title>");
  server.Serve("/three", "<title>Window three</title>");
  Open(server.Url("/"));
  ASSERT_TRUE(RunUntil([&] { return Title(browser.View()) == "opener"; }));
  struct Case {
    const char* name;
    double y;
    const char* path;
    const char* title;
  };
  const Case cases[] = {
      {"link to a new window", 50, "/one", "127.0.0.1: Window one"},
      {"script on a click", 150, "/two", "127.0.0.1: Window two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = windows.Popups.Windows().size();
    ClickAt(browser.Widget(), 150, c.y);
    ASSERT_TRUE(RunUntil([&] { return windows.Popups.Windows().size() == before + 1; }));
    TPopupWindow* popup = windows.Popups.Windows().back();
    ASSERT_TRUE(RunUntil([&] { return popup->get_visible() && popup->get_title() == c.title; }))
        << popup->get_title();
    EXPECT_EQ(server.Hits(c.path), 1);
    // Sandboxed as the first: the same context.
    EXPECT_EQ(webkit_web_view_get_context(popup->Browser().View()), SharedWebContext());
  }
  // The new window goes on by itself; its title follows its page.
  TPopupWindow* popup = windows.Popups.Windows().back();
  Eval(popup->Browser().View(), "location.href = '/three'");
  ASSERT_TRUE(RunUntil([&] { return popup->get_title() == "127.0.0.1: Window three"; }));
  EXPECT_EQ(popup->AddressLine().get_text(), server.Url("/three"));
  // The page keys walk the window's own pages.
  GtkWidget* view = popup->Browser().Widget();
  PressKey(view, GDK_KEY_Left, GDK_MOD1_MASK);
  ASSERT_TRUE(RunUntil([&] { return popup->get_title() == "127.0.0.1: Window two"; }));
  PressKey(view, GDK_KEY_Right, GDK_MOD1_MASK);
  ASSERT_TRUE(RunUntil([&] { return popup->get_title() == "127.0.0.1: Window three"; }));
  const int hits = server.Hits("/three");
  PressKey(view, GDK_KEY_F5);
  EXPECT_TRUE(RunUntil([&] { return server.Hits("/three") > hits; }));
  ASSERT_TRUE(RunUntil([&] { return !webkit_web_view_is_loading(popup->Browser().View()); }));
  // Its page finds and zooms by the keys of the main window's page.
  TFindBar& bar = popup->PageArea().FindBar();
  EXPECT_FALSE(bar.get_visible());
  PressKey(popup->Browser().Widget(), GDK_KEY_f, GDK_CONTROL_MASK);
  ASSERT_TRUE(bar.get_visible());
  EXPECT_EQ(popup->get_focus(), &bar.Entry());
  PressKey(popup->Browser().Widget(), GDK_KEY_Escape);
  EXPECT_FALSE(bar.get_visible());
  EXPECT_EQ(popup->get_focus(), Glib::wrap(popup->Browser().Widget()));
  PressKey(popup->Browser().Widget(), GDK_KEY_plus, GDK_CONTROL_MASK);
  EXPECT_GT(popup->PageArea().Zoom(), 1.0);
  // None of it reached the main window.
  EXPECT_EQ(reports, Strings{server.Url("/")});
  EXPECT_EQ(form.History().VisitList(), Strings{server.Url("/")});
  EXPECT_EQ(urls.text, server.Url("/"));
  EXPECT_EQ(Title(browser.View()), "opener");
  EXPECT_EQ(events, "[]");
  // A window the script opened, the script may close.
  Eval(popup->Browser().View(), "window.close()");
  ASSERT_TRUE(RunUntil([&] { return windows.Popups.Windows().size() == 1; }));
  // And the user closes the other.
  windows.Popups.Windows().front()->close();
  ASSERT_TRUE(RunUntil([&] { return windows.Popups.Windows().empty(); }));
  EXPECT_EQ(Title(browser.View()), "opener");
  EXPECT_EQ(errors, 0);
}

// A button that tries twenty screen-sized windows, and one that opens a
// small one. Every window from it shows the same page.
const char* FloodPage =
    "<title>flood</title><style>body{margin:0} button{display:block;width:300px;"
    "height:100px;margin:0;border:0;padding:0}</style>"
    "<button onclick=\"let n = 0; for (let i = 0; i < 20; i++)"
    " if (open('/g' + i, '_blank', 'width=5000,height=5000')) n++;"
    " document.title = 'opened ' + n\">flood</button>"
    "<button onclick=\"open('/small', '_blank', 'width=300,height=200')\">small</button>";

GdkRectangle WorkArea(Gtk::Window& window) {
  GdkRectangle area{};
  gdk_monitor_get_workarea(
      gdk_display_get_monitor_at_window(gdk_display_get_default(), window.get_window()->gobj()),
      &area);
  return area;
}

TEST_F(Browsing, OneClickOrKeyOpensOneWindowWithinTheScreenUnderItsAddress) {
  server.Serve("/", FloodPage);
  for (int i = 0; i < 20; ++i) server.Serve("/g" + std::to_string(i), FloodPage);
  server.Serve("/small", "<title>small</title>");
  Open(server.Url("/"));
  ASSERT_TRUE(RunUntil([&] { return Title(browser.View()) == "flood"; }));
  const GdkRectangle area = WorkArea(window);
  // Clicked in the main window's page, then in the page of the window it
  // opened; Enter on the button in the main window's page.
  struct Round {
    const char* name;
    bool key;
  };
  const Round rounds[] = {{"click", false}, {"click in a page's window", false}, {"Enter", true}};
  TWebBrowser* opener = &browser;
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.name);
    const size_t before = windows.Popups.Windows().size();
    if (round.key) {
      Eval(opener->View(), "document.title = 'flood'; document.querySelector('button').focus()");
      ASSERT_TRUE(RunUntil([&] { return Title(opener->View()) == "flood"; }));
      PressKey(opener->Widget(), GDK_KEY_Return);
    } else {
      ClickAt(opener->Widget(), 150, 50);
    }
    // The script has run to its end: every window it tried was answered.
    ASSERT_TRUE(RunUntil([&] { return Title(opener->View()) == "opened 1"; }))
        << Title(opener->View());
    ASSERT_EQ(windows.Popups.Windows().size(), before + 1);
    TPopupWindow* big = windows.Popups.Windows().back();
    ASSERT_TRUE(RunUntil([&] {
      return big->get_mapped() && big->get_title() == "127.0.0.1: flood";
    })) << big->get_title();
    EXPECT_EQ(big->AddressLine().get_text(), server.Url("/g0"));
    EXPECT_FALSE(big->AddressLine().get_editable());
    EXPECT_LE(big->get_window()->get_width(), area.width);
    EXPECT_LE(big->get_window()->get_height(), area.height);
    // A later click opens the next window, and only it: the first click's
    // other nineteen are not waiting somewhere.
    ClickAt(opener->Widget(), 150, 150);
    ASSERT_TRUE(RunUntil([&] {
      return windows.Popups.Windows().size() == before + 2 &&
             windows.Popups.Windows().back()->get_mapped() &&
             windows.Popups.Windows().back()->get_title() == "127.0.0.1: small";
    }));
    TPopupWindow* small = windows.Popups.Windows().back();
    EXPECT_EQ(small->AddressLine().get_text(), server.Url("/small"));
    EXPECT_EQ(small->get_window()->get_width(), 300);
    EXPECT_EQ(small->get_window()->get_height(), 200);
    opener = opener == &browser ? &big->Browser() : &browser;
  }
  EXPECT_EQ(windows.Popups.Windows().size(), 6u);
  EXPECT_EQ(server.Hits("/g0"), 3);
  for (int i = 1; i < 20; ++i) EXPECT_EQ(server.Hits("/g" + std::to_string(i)), 0) << i;
  EXPECT_EQ(reports, Strings{server.Url("/")});
  EXPECT_EQ(errors, 0);
}

TEST_F(Browsing, PopUpsNoOneAskedForStayBlocked) {
  server.Serve("/unwanted", "<title>unwanted</title>");
  server.Serve("/pushy",
               "<script>const w = window.open('/unwanted');"
               "setTimeout(() => { const v = window.open('/unwanted');"
               "document.title = 'opened ' + (w !== null) + ' ' + (v !== null); }, 10);"
               "</script>");
  Open(server.Url("/pushy"));
  ASSERT_TRUE(RunUntil([&] { return Title(browser.View()) == "opened false false"; }))
      << Title(browser.View());
  EXPECT_TRUE(windows.Popups.Windows().empty());
  EXPECT_EQ(server.Hits("/unwanted"), 0);
  EXPECT_EQ(reports, Strings{server.Url("/pushy")});
}

TEST_F(Browsing, APageWindowsTitleShowsItsSiteFirstNoTurnedNameAndNeverTheProgramsOrNone) {
  server.Serve("/", OpenerPage);
  server.Serve("/one", "<meta charset=utf-8><title>\u202Eelpmaxe.knab</title>");
  Open(server.Url("/"));
  ClickAt(browser.Widget(), 150, 50);
  ASSERT_TRUE(RunUntil([&] { return windows.Popups.Windows().size() == 1; }));
  TPopupWindow* popup = windows.Popups.Windows().back();
  ASSERT_TRUE(RunUntil([&] {
    return popup->get_visible() && popup->get_title() == "127.0.0.1: elpmaxe.knab";
  })) << popup->get_title();
  // What the page then calls itself.
  const struct {
    const char* name;
    const char* script;  // sets document.title
    const char* shown;
  } cases[] = {
      {"isolates and marks", "'\\u2067bank\\u2069 \\u200Fpay\\u200E\\u061C'",
       "127.0.0.1: bank pay"},
      {"another site's address", "'https://bank.test/login \u2014 Yikes!..'",
       "127.0.0.1: https://bank.test/login \u2014 Yikes!.."},
      {"empty", "''", "127.0.0.1"},
      {"spaces", "'   '", "127.0.0.1"},
      {"only bidirectional controls", "'\\u202E\\u202A\\u202C'", "127.0.0.1"},
      {"the program's name", "'Yikes!..'", "127.0.0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // From another title each time, so that each change shows.
    Eval(popup->Browser().View(), "document.title = 'before'");
    ASSERT_TRUE(RunUntil([&] { return popup->get_title() == "127.0.0.1: before"; }));
    Eval(popup->Browser().View(), std::string("document.title = ") + c.script);
    ASSERT_TRUE(RunUntil([&] { return popup->get_title() != "127.0.0.1: before"; }));
    EXPECT_EQ(popup->get_title(), c.shown);
  }
  EXPECT_EQ(popup->AddressLine().get_text(), server.Url("/one"));
  EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace yikes::test
