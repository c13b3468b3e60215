// Links the user opens in a new main window: a middle, Ctrl or Shift click,
// or the context menu, with real pointer events under a window manager. The
// window's hook gets the link's address; the clicked page stays where it was.
// A page's own script opens nothing there.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "main/GtkMainForm.h"
#include "tests/FakeInput.h"
#include "tests/GtkTestKit.h"
#include "tests/TestServer.h"

namespace yikes::test {
namespace {

using Strings = std::vector<std::string>;

// A link over the whole page, so that a click in the middle of the view is on it.
std::string LinkPage(const std::string& title, const std::string& attributes) {
  return "<title>" + title +
         "</title><style>body{margin:0} a{position:fixed;left:0;top:0;width:100%;height:100%}"
         "</style><a id=link " +
         attributes + ">link</a>";
}

class NewMainWindow : public testing::Test {
 protected:
  NewMainWindow() {
    w.OnNewWindow = [this](const std::string& address) { opened.push_back(address); };
    server.Serve("/links", LinkPage("links", "href='/target'"));
    server.Serve("/blank", LinkPage("blank", "target=_blank href='/target'"));
    server.Serve("/target", "<title>target</title>");
    // The start page fails (no name resolves here); its own page shows.
    EXPECT_TRUE(RunUntil([&] { return loads.Shown() > 0 && AtRest(); }));
  }

  bool AtRest() {
    return !webkit_web_view_is_loading(w.Browser().View()) && w.StopImageIndex() == StopImageIdle;
  }
  // Opens an address as the user does, and waits until it has loaded.
  void Open(const std::string& path) {
    const size_t before = server.Requests().size();
    // A click in the page left the keys there.
    w.URLs().Entry().grab_focus();
    w.URLs().Entry().set_text(server.Url(path));
    SendKey(w.URLs().Entry(), GDK_KEY_Return);
    ASSERT_TRUE(RunUntil([&] {
      return server.Requests().size() > before && AtRest() &&
             Uri(w.Browser().View()) == server.Url(path);
    }));
    Drain();
  }
  static std::string Uri(WebKitWebView* view) {
    const char* uri = webkit_web_view_get_uri(view);
    return uri ? uri : "";
  }
  static std::string Title(WebKitWebView* view) {
    const char* title = webkit_web_view_get_title(view);
    return title ? title : "";
  }
  Gtk::Widget& View() { return *Glib::wrap(w.Browser().Widget()); }

  // Where the main window's page is, and what it has been.
  struct TPlace {
    std::string Uri;
    Strings Visits;
    int Position;
    unsigned EngineHistory;
    bool operator==(const TPlace&) const = default;
  };
  TPlace Place() {
    return {Uri(w.Browser().View()), w.Form().History().VisitList(), w.Form().History().VisitPos(),
            g_list_length(webkit_back_forward_list_get_back_list(
                webkit_web_view_get_back_forward_list(w.Browser().View())))};
  }

  TestServer server;
  std::unique_ptr<GtkMainForm> form = GtkMainForm::Create();
  GtkMainForm& w = *form;
  LoadWatch loads{w.Browser().View()};
  Strings opened;
};

TEST_F(NewMainWindow, AMiddleCtrlOrShiftClickOnALinkGoesToTheHookAndThePageStays) {
  server.Serve("/first", "<title>first</title>");
  Open("/first");
  const struct {
    const char* name;
    unsigned button;
    GdkModifierType mods;
  } clicks[] = {
      {"middle", 2, GdkModifierType(0)},
      {"Ctrl", 1, GDK_CONTROL_MASK},
      {"Shift", 1, GDK_SHIFT_MASK},
  };
  // A link to this window, and one to a new page's window: both to a new
  // main window, and no page's window opens.
  for (const char* page : {"/links", "/blank"}) {
    Open(page);
    for (const auto& click : clicks) {
      SCOPED_TRACE(std::string(page) + ", " + click.name);
      const TPlace before = Place();
      const size_t requests = server.Requests().size();
      opened.clear();
      Click(View(), click.button, click.mods);
      ASSERT_TRUE(RunUntil([&] { return !opened.empty(); }));
      Drain();
      EXPECT_EQ(opened, Strings{server.Url("/target")});
      EXPECT_TRUE(Place() == before) << Place().Uri;
      EXPECT_EQ(server.Requests().size(), requests);
      EXPECT_FALSE(webkit_web_view_is_loading(w.Browser().View()));
      EXPECT_TRUE(w.PageWindows().Popups.Windows().empty());
    }
  }
  // A plain click still goes there in this window, as ever.
  opened.clear();
  Open("/links");
  Click(View());
  ASSERT_TRUE(RunUntil([&] { return Uri(w.Browser().View()) == server.Url("/target"); }));
  EXPECT_EQ(w.Form().History().VisitList().back(), server.Url("/target"));
  EXPECT_TRUE(opened.empty());
}

TEST_F(NewMainWindow, ALinkInAPagesWindowGoesToTheSameMainWindowsHook) {
  server.Serve("/opener", LinkPage("opener", "target=_blank href='/popup'"));
  server.Serve("/popup", LinkPage("popup", "href='/target'"));
  Open("/opener");
  // A plain click: a page's window, as ever.
  Click(View());
  ASSERT_TRUE(RunUntil([&] { return w.PageWindows().Popups.Windows().size() == 1; }));
  TPopupWindow* popup = w.PageWindows().Popups.Windows().back();
  // Clicked where the window manager has put it, in front.
  ASSERT_TRUE(
      RunUntil([&] { return popup->is_active() && popup->get_title() == "127.0.0.1: popup"; }));
  Drain();
  EXPECT_TRUE(opened.empty());
  const size_t requests = server.Requests().size();
  Click(*Glib::wrap(popup->Browser().Widget()), 2);
  ASSERT_TRUE(RunUntil([&] { return !opened.empty(); }));
  Drain();
  EXPECT_EQ(opened, Strings{server.Url("/target")});
  EXPECT_EQ(Uri(popup->Browser().View()), server.Url("/popup"));
  EXPECT_EQ(server.Requests().size(), requests);
  EXPECT_EQ(Uri(w.Browser().View()), server.Url("/opener"));
}

TEST_F(NewMainWindow, APagesOwnScriptOpensNone) {
  // What a script does to a link by itself is the page's own navigation,
  // in place, whatever button or keys its event names.
  const auto dispatch = [](const std::string& event) {
    return "<script>onload = () => document.getElementById('link').dispatchEvent("
           "new MouseEvent('click', {bubbles: true, cancelable: true, " +
           event + "}))</script>";
  };
  const struct {
    const char* name;
    const char* event;
  } scripts[] = {
      {"middle", "button: 1"},
      {"Ctrl", "button: 0, ctrlKey: true"},
      {"Shift", "button: 0, shiftKey: true"},
  };
  for (const auto& script : scripts) {
    SCOPED_TRACE(script.name);
    const std::string path = std::string("/synthetic-") + script.name;
    server.Serve(path, LinkPage("synthetic", "href='/target'") + dispatch(script.event));
    Open("/links");
    w.URLs().Entry().set_text(server.Url(path));
    SendKey(w.URLs().Entry(), GDK_KEY_Return);
    ASSERT_TRUE(RunUntil([&] { return Uri(w.Browser().View()) == server.Url("/target"); }))
        << Uri(w.Browser().View());
    ASSERT_TRUE(RunUntil([&] { return AtRest(); }));
    Drain();
    EXPECT_TRUE(opened.empty()) << opened.front();
  }
  // A window asked for without a click: none at all.
  server.Serve("/open",
               "<script>document.title = 'opened ' + (open('/target') !== null) + ' ' +"
               "(open('/target', '_blank') !== null)</script>");
  Open("/open");
  EXPECT_TRUE(RunUntil([&] { return Title(w.Browser().View()) == "opened false false"; }))
      << Title(w.Browser().View());
  Drain();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(w.PageWindows().Popups.Windows().empty());
  EXPECT_EQ(Uri(w.Browser().View()), server.Url("/open"));
}

TEST_F(NewMainWindow, LinksAScriptClicksOnTheUsersClickOpenNone) {
  // A button over the page whose click sends a middle click to each of
  // three links: the page's own navigations, in place, the last one winning.
  server.Serve("/flood",
               "<title>flood</title><style>body{margin:0} button{position:fixed;left:0;top:0;"
               "width:100%;height:100%}</style><a href='/target'>1</a><a href='/two'>2</a>"
               "<a href='/three'>3</a><button onclick=\"for (const a of document.links)"
               " a.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true,"
               " button: 1}))\">flood</button>");
  server.Serve("/two", "two");
  server.Serve("/three", "three");
  Open("/flood");
  Click(View());
  ASSERT_TRUE(RunUntil([&] { return Uri(w.Browser().View()) == server.Url("/three"); }))
      << Uri(w.Browser().View());
  ASSERT_TRUE(RunUntil([&] { return AtRest(); }));
  Drain();
  EXPECT_TRUE(opened.empty()) << opened.front();
}

// The menu popped up over the windows, if one shows.
Gtk::Menu* ShownMenu() {
  for (Gtk::Window* top : Gtk::Window::list_toplevels())
    if (auto* menu = dynamic_cast<Gtk::Menu*>(top->get_child()); menu && top->get_visible())
      return menu;
  return nullptr;
}

// The menu's item of that label, or null.
Gtk::MenuItem* ItemOf(Gtk::Menu& menu, const std::string& label) {
  for (Gtk::Widget* child : menu.get_children())
    if (auto* item = dynamic_cast<Gtk::MenuItem*>(child); item && item->get_label() == label)
      return item;
  return nullptr;
}

TEST_F(NewMainWindow, ALinksContextMenuOpensItInANewMainWindow) {
  server.Serve("/plain", "<title>plain</title><p>no link here</p>");
  // Not for a page without a link.
  Open("/plain");
  Click(View(), 3);
  Gtk::Menu* menu = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (menu = ShownMenu()) != nullptr; }));
  EXPECT_EQ(ItemOf(*menu, "Открыть в новом окне"), nullptr);
  SendKey(*menu, GDK_KEY_Escape);
  ASSERT_TRUE(RunUntil([&] { return ShownMenu() == nullptr; }));

  Open("/links");
  const TPlace before = Place();
  const size_t requests = server.Requests().size();
  Click(View(), 3);
  ASSERT_TRUE(RunUntil([&] { return (menu = ShownMenu()) != nullptr; }));
  Gtk::MenuItem* item = ItemOf(*menu, "Открыть в новом окне");
  ASSERT_NE(item, nullptr);
  EXPECT_NE(ItemOf(*menu, "Открыть ссылку"), nullptr);
  EXPECT_TRUE(opened.empty()) << "not before it is chosen";
  Click(*item);
  ASSERT_TRUE(RunUntil([&] { return !opened.empty(); }));
  EXPECT_TRUE(RunUntil([&] { return ShownMenu() == nullptr; }));
  Drain();
  EXPECT_EQ(opened, Strings{server.Url("/target")});
  EXPECT_TRUE(Place() == before) << Place().Uri;
  EXPECT_EQ(server.Requests().size(), requests);
}

}  // namespace
}  // namespace yikes::test
