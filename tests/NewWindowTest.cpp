// Windows a page opens: on a user's click, a plain window of the browser's
// own whose navigations stay its own; without a click, none.
#include "browser/PopupWindow.h"
#include "tests/RobustFixture.h"

namespace yikes::test {
namespace {

// A press and release of the first button at (x, y) in the widget, through
// GTK's event handling as the X server's would come: to the page, a user's
// click.
void Click(GtkWidget* widget, double x, double y) {
  GdkWindow* window = gtk_widget_get_window(widget);
  GdkDevice* pointer =
      gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(widget)));
  int rootX = 0, rootY = 0;
  gdk_window_get_root_coords(window, static_cast<int>(x), static_cast<int>(y), &rootX, &rootY);
  const guint32 time = static_cast<guint32>(g_get_monotonic_time() / 1000);
  GdkEvent* motion = gdk_event_new(GDK_MOTION_NOTIFY);
  motion->motion.window = GDK_WINDOW(g_object_ref(window));
  motion->motion.time = time;
  motion->motion.x = x;
  motion->motion.y = y;
  motion->motion.x_root = rootX;
  motion->motion.y_root = rootY;
  gdk_event_set_device(motion, pointer);
  gtk_main_do_event(motion);
  gdk_event_free(motion);
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* e = gdk_event_new(type);
    e->button.window = GDK_WINDOW(g_object_ref(window));
    e->button.time = time + 1;
    e->button.x = x;
    e->button.y = y;
    e->button.x_root = rootX;
    e->button.y_root = rootY;
    e->button.button = 1;
    e->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    gdk_event_set_device(e, pointer);
    gtk_main_do_event(e);
    gdk_event_free(e);
  }
}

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
      {"link to a new window", 50, "/one", "Window one"},
      {"script on a click", 150, "/two", "Window two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = browser.Popups().size();
    Click(browser.Widget(), 150, c.y);
    ASSERT_TRUE(RunUntil([&] { return browser.Popups().size() == before + 1; }));
    TPopupWindow* popup = browser.Popups().back();
    ASSERT_TRUE(RunUntil([&] { return popup->get_visible() && popup->get_title() == c.title; }))
        << popup->get_title();
    EXPECT_EQ(server.Hits(c.path), 1);
    // Sandboxed as the first: the same context.
    EXPECT_EQ(webkit_web_view_get_context(popup->Browser().View()), SharedWebContext());
  }
  // The new window goes on by itself; its title follows its page.
  TPopupWindow* popup = browser.Popups().back();
  Eval(popup->Browser().View(), "location.href = '/three'");
  ASSERT_TRUE(RunUntil([&] { return popup->get_title() == "Window three"; }));
  // None of it reached the main window.
  EXPECT_EQ(reports, Strings{server.Url("/")});
  EXPECT_EQ(form.History().VisitList(), Strings{server.Url("/")});
  EXPECT_EQ(urls.text, server.Url("/"));
  EXPECT_EQ(Title(browser.View()), "opener");
  EXPECT_EQ(events, "[]");
  // A window the script opened, the script may close.
  Eval(popup->Browser().View(), "window.close()");
  ASSERT_TRUE(RunUntil([&] { return browser.Popups().size() == 1; }));
  // And the user closes the other.
  browser.Popups().front()->close();
  ASSERT_TRUE(RunUntil([&] { return browser.Popups().empty(); }));
  EXPECT_EQ(Title(browser.View()), "opener");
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
  EXPECT_TRUE(browser.Popups().empty());
  EXPECT_EQ(server.Hits("/unwanted"), 0);
  EXPECT_EQ(reports, Strings{server.Url("/pushy")});
}

}  // namespace
}  // namespace yikes::test
