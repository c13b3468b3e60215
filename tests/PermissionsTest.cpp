// A site's asks for permissions in the main window, with real clicks under a
// window manager: a bar naming the site and what it wants, the page and its
// permissions API getting the user's answer, an allowed site's
// notifications on the desktop's service, one bar however often it asks,
// a refused site asking on its own refused without a bar.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <list>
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

// A button over the whole page: a click in the middle of the view presses it.
std::string AskingPage(const std::string& onClick, const std::string& script = "") {
  return "<meta charset=utf-8><title>page</title><style>body{margin:0} "
         "button{position:fixed;left:0;top:0;"
         "width:100%;height:100%}</style><button onclick=\"" +
         onClick + "\">ask</button><script>var said = [];" + script + "</script>";
}

// The page's asks: each puts what it got in `said`.
constexpr const char* AskLocation =
    "navigator.geolocation.getCurrentPosition(() => said.push('here'),"
    " e => said.push(e.code == 1 ? 'denied' : 'error'), {timeout: 5000})";
// Shows one once allowed, kept in `shown`.
constexpr const char* AskNotifications =
    "Notification.requestPermission().then(p => { said.push(p); if (p == 'granted')"
    " window.shown = new Notification('Привет', {body: 'Письмо пришло'}) })";

// The desktop's notification service as the test's session bus has it: what
// it was asked to show and to close.
class NotificationService {
 public:
  NotificationService() {
    Bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (Bus_ == nullptr) return;
    Node_ = g_dbus_node_info_new_for_xml(Interface, nullptr);
    static const GDBusInterfaceVTable calls = {Called, nullptr, nullptr, {}};
    Object_ = g_dbus_connection_register_object(Bus_, Path, Node_->interfaces[0], &calls, this,
                                                nullptr, nullptr);
    Name_ = g_bus_own_name_on_connection(Bus_, Service, G_BUS_NAME_OWNER_FLAGS_NONE, Owned, nullptr,
                                         this, nullptr);
    EXPECT_TRUE(RunUntil([&] { return Owned_; })) << "the test's bus has no room for the service";
  }
  ~NotificationService() {
    if (Bus_ == nullptr) return;
    g_bus_unown_name(Name_);
    g_dbus_connection_unregister_object(Bus_, Object_);
    g_dbus_node_info_unref(Node_);
    g_object_unref(Bus_);
  }
  NotificationService(const NotificationService&) = delete;
  NotificationService& operator=(const NotificationService&) = delete;

  std::vector<std::string> Shown;  // "summary / body"
  std::vector<guint32> Closed;

 private:
  static constexpr const char* Service = "org.freedesktop.Notifications";
  static constexpr const char* Path = "/org/freedesktop/Notifications";
  static constexpr const char* Interface =
      "<node><interface name='org.freedesktop.Notifications'>"
      "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
      "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
      "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/>"
      "<arg type='i' direction='in'/><arg type='u' direction='out'/></method>"
      "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
      "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
      "</interface></node>";

  static void Owned(GDBusConnection*, const char*, gpointer self) {
    static_cast<NotificationService*>(self)->Owned_ = true;
  }
  static void Called(GDBusConnection*, const char*, const char*, const char*, const char* method,
                     GVariant* args, GDBusMethodInvocation* call, gpointer data) {
    auto* self = static_cast<NotificationService*>(data);
    if (g_str_equal(method, "Notify")) {
      const char *summary = nullptr, *body = nullptr;
      g_variant_get_child(args, 3, "&s", &summary);
      g_variant_get_child(args, 4, "&s", &body);
      self->Shown.push_back(std::string(summary) + " / " + body);
      g_dbus_method_invocation_return_value(
          call, g_variant_new("(u)", static_cast<guint32>(self->Shown.size())));
    } else if (g_str_equal(method, "CloseNotification")) {
      guint32 id = 0;
      g_variant_get(args, "(u)", &id);
      self->Closed.push_back(id);
      g_dbus_method_invocation_return_value(call, nullptr);
    } else {
      const char* none[] = {"body", nullptr};
      g_dbus_method_invocation_return_value(call, g_variant_new("(^as)", none));
    }
  }

  GDBusConnection* Bus_ = nullptr;
  GDBusNodeInfo* Node_ = nullptr;
  guint Object_ = 0, Name_ = 0;
  bool Owned_ = false;
};

class Permissions : public testing::Test {
 protected:
  Permissions() {
    // The start page fails (no name resolves here); its own page shows.
    EXPECT_TRUE(RunUntil([&] { return loads.Shown() > 0 && AtRest(); }));
  }

  bool AtRest() {
    return !webkit_web_view_is_loading(w.Browser().View()) && w.StopImageIndex() == StopImageIdle;
  }
  void Open(TestServer& server, const std::string& path) {
    w.URLs().Entry().grab_focus();
    w.URLs().Entry().set_text(server.Url(path));
    SendKey(w.URLs().Entry(), GDK_KEY_Return);
    ASSERT_TRUE(RunUntil([&] {
      const char* uri = webkit_web_view_get_uri(w.Browser().View());
      return AtRest() && uri != nullptr && uri == server.Url(path);
    }));
    Drain();
  }
  std::string Script(const std::string& script) { return EvalScript(w.Browser().View(), script); }
  std::string Said() { return Script("said.join(' ')"); }
  // What the permissions API tells the page of `name`.
  std::string Queried(const std::string& name) {
    Script("said = []; navigator.permissions.query({name: '" + name +
           "'}).then(s => said.push(s.state)); 0");
    EXPECT_TRUE(RunUntil([&] { return !Said().empty(); }));
    return Said();
  }
  std::list<TPermissionBar*> Bars() { return w.PageArea().PermissionBars().Bars(); }
  TPermissionBar* Bar() { return Bars().size() == 1 ? Bars().front() : nullptr; }
  Gtk::Widget& View() { return *Glib::wrap(w.Browser().Widget()); }
  static std::string Site(const TestServer& server) {
    return "127.0.0.1:" + std::to_string(server.Port());
  }

  NotificationService desktop;
  std::unique_ptr<GtkMainForm> form = GtkMainForm::Create();
  GtkMainForm& w = *form;
  LoadWatch loads{w.Browser().View()};
};

TEST_F(Permissions, TheBarNamesTheSiteAndThePageGetsTheUsersAnswer) {
  const struct {
    const char* name;
    const char* ask;
    const char* asked;  // of the bar's text, after the site
    const char* api;    // the permissions API's name
    bool allow;
    const char* said;  // what the page got
  } cases[] = {
      {"notifications allowed", AskNotifications, "показывать уведомления.", "notifications", true,
       "granted"},
      {"notifications refused", AskNotifications, "показывать уведомления.", "notifications", false,
       "denied"},
      // No location service here: the engine's own error, after the question.
      {"location allowed", AskLocation, "узнать, где вы находитесь.", "geolocation", true, "error"},
      {"location refused", AskLocation, "узнать, где вы находитесь.", "geolocation", false,
       "denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each a site of its own: the answers hold for the run.
    TestServer server;
    server.Serve("/ask", AskingPage(c.ask));
    Open(server, "/ask");
    EXPECT_EQ(Queried(c.api), "prompt");
    Script("said = []; 0");
    Click(View());
    ASSERT_TRUE(RunUntil([&] { return Bar() != nullptr; }));
    EXPECT_EQ(Bar()->Text(), "Сайт " + Site(server) + " просит разрешения " + std::string(c.asked));
    EXPECT_EQ(Said(), "");
    if (c.allow) {
      std::string shot = "permission-bar";
      if (const char* theme = g_getenv("GTK_THEME")) shot.append("-").append(theme);
      SaveScreenshot(shot);
    }
    Click(c.allow ? Bar()->AllowButton() : Bar()->DenyButton());
    ASSERT_TRUE(RunUntil([&] { return !Said().empty(); }));
    EXPECT_EQ(Said(), c.said);
    EXPECT_TRUE(Bars().empty());
    // The keyboard, on the bar's button, is back on the page.
    EXPECT_EQ(w.get_focus(), &View());
    EXPECT_EQ(Queried(c.api), c.allow ? "granted" : "denied");
    if (c.ask == AskNotifications) {
      // Only an allowed site's reach the desktop, named with it; the page
      // closing one withdraws it.
      const std::vector<std::string> shown = {Site(server) + ": Привет / Письмо пришло"};
      if (c.allow) {
        EXPECT_TRUE(RunUntil([&] { return !desktop.Shown.empty(); }));
        EXPECT_EQ(desktop.Shown, shown);
        Script("shown.close(); 0");
        EXPECT_TRUE(RunUntil([&] { return !desktop.Closed.empty(); }));
        EXPECT_EQ(desktop.Closed, std::vector<guint32>{1});
      } else {
        Drain();
        EXPECT_EQ(Script("typeof shown"), "undefined");
        for (const std::string& one : desktop.Shown)
          EXPECT_NE(one.rfind(Site(server), 0), 0u) << one;
      }
    }
    // Asked again: the answer holds, no bar. (A second click on the page
    // here never brings the user's activation the engine wants for a
    // notifications ask; a call through the engine's script has it.)
    Script("said = []; 0");
    if (c.ask == AskNotifications)
      Script(std::string(c.ask) + "; 0");
    else
      Click(View());
    ASSERT_TRUE(RunUntil([&] { return !Said().empty(); }));
    EXPECT_EQ(Said(), c.said);
    EXPECT_TRUE(Bars().empty());
  }
}

TEST_F(Permissions, TwentyAsksInARowMakeOneBarAndAllGetItsAnswer) {
  TestServer server;
  // Twenty frames of the site, each asking where the user is on its own.
  std::string frames;
  for (int i = 0; i < 20; ++i) frames += "<iframe src='/frame'></iframe>";
  server.Serve("/frames",
               "<title>frames</title><script>var said = [];"
               "onmessage = e => said.push(e.data)</script>" +
                   frames);
  server.Serve("/frame",
               "<script>navigator.geolocation.getCurrentPosition(() => parent.postMessage('here'),"
               " e => parent.postMessage(e.code == 1 ? 'denied' : 'error'), {timeout: 5000})"
               "</script>");
  Open(server, "/frames");
  ASSERT_TRUE(RunUntil([&] { return Bar() != nullptr; }));
  // Every frame has asked by now; still the one bar.
  ASSERT_TRUE(RunUntil([&] { return Script("frames.length") == "20"; }));
  Drain();
  EXPECT_EQ(Bars().size(), 1u);
  EXPECT_EQ(Said(), "");
  Click(Bar()->AllowButton());
  ASSERT_TRUE(RunUntil([&] { return Script("said.length") == "20"; }, 20000)) << Said();
  // Allowed, every one: the engine's own error, no refusal.
  EXPECT_EQ(Said().find("denied"), std::string::npos) << Said();
  EXPECT_TRUE(Bars().empty());
}

TEST_F(Permissions, APageAskingOnItsOwnGetsOneBarAndIsThenRefusedWithoutOne) {
  TestServer server;
  // Asks as it loads, and again on a timer once refused.
  server.Serve("/eager",
               AskingPage(AskLocation, std::string(AskLocation) +
                                           "; var more = setInterval(() => { if (said.length &&"
                                           " said.length < 6) " +
                                           AskLocation + " }, 50)"));
  Open(server, "/eager");
  ASSERT_TRUE(RunUntil([&] { return Bar() != nullptr; }));
  EXPECT_EQ(Bar()->Text(),
            "Сайт " + Site(server) + " просит разрешения узнать, где вы находитесь.");
  Click(Bar()->DenyButton());
  ASSERT_TRUE(RunUntil([&] { return Script("said.length") == "6"; })) << Said();
  EXPECT_EQ(Said(), "denied denied denied denied denied denied");
  Drain();
  EXPECT_TRUE(Bars().empty());
}

TEST_F(Permissions, TheBarGoesWithThePageUnanswered) {
  TestServer server;
  server.Serve("/ask", AskingPage(AskLocation));
  server.Serve("/other", "<title>other</title>");
  Open(server, "/ask");
  Click(View());
  ASSERT_TRUE(RunUntil([&] { return Bar() != nullptr; }));
  Open(server, "/other");
  EXPECT_TRUE(Bars().empty());
  // Nothing was kept: asked again.
  Open(server, "/ask");
  Click(View());
  ASSERT_TRUE(RunUntil([&] { return Bar() != nullptr; }));
}

TEST_F(Permissions, APageTakingThePointerIsNamedOverItEveryTimeAndEscapeTakesItBack) {
  TestServer server;
  // Takes the pointer on every click, and keeps every key from the engine
  // as far as a page can.
  server.Serve("/lock", AskingPage("document.body.requestPointerLock()",
                                   "addEventListener('keydown', e => { e.preventDefault();"
                                   " e.stopImmediatePropagation() }, true)"));
  Open(server, "/lock");
  const auto locked = [&] { return Script("String(!!document.pointerLockElement)"); };
  Gtk::Label& notice = w.PageArea().FullScreenNotice().Label();
  Click(View());
  ASSERT_TRUE(RunUntil([&] { return Bar() != nullptr; }));
  EXPECT_FALSE(notice.get_mapped());
  Click(Bar()->AllowButton());
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(RunUntil([&] { return locked() == "true"; }));
    EXPECT_TRUE(notice.get_mapped());
    EXPECT_EQ(notice.get_text(), "127.0.0.1 — указатель скрыт. Esc — вернуть указатель");
    EXPECT_FALSE(notice.has_focus());
    EXPECT_EQ(w.get_focus(), &View());
    if (round == 0) SaveScreenshot("pointer-lock-notice");
    Type(GDK_KEY_Escape);
    EXPECT_TRUE(RunUntil([&] { return locked() == "false"; }));
    EXPECT_FALSE(notice.get_mapped());
    // Taken again on the next click, the answer kept: no bar, the notice again.
    Click(View());
  }
  ASSERT_TRUE(RunUntil([&] { return locked() == "true"; }));
  EXPECT_TRUE(Bars().empty());
  EXPECT_TRUE(notice.get_mapped());
}

}  // namespace
}  // namespace yikes::test
