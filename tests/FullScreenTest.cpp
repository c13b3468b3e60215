// The whole screen for a page, or for the main window's page by F11, with
// real keys and clicks under a window manager: every bar hidden while it
// lasts and back as it was after, the notice naming the site, and a playing
// video painted on the screen.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "main/GtkMainForm.h"
#include "page/PopupWindow.h"
#include "tests/FakeInput.h"
#include "tests/GtkTestKit.h"
#include "tests/TestServer.h"

namespace yikes::test {
namespace {

// A playing video in a player box, and over the whole page a button that
// gives `element` the screen on a click: the box, as most players do (the
// video fills it there), or the video itself, as its own controls' button
// does.
std::string VideoPage(const std::string& element) {
  return "<title>video</title><style>body{margin:0;background:#fff}"
         "video{position:fixed;left:20px;top:20px;width:160px;height:120px}"
         "#player:fullscreen video{position:static;width:100%;height:100%}"
         "button{position:fixed;left:0;top:0;width:100%;height:100%;opacity:0}</style>"
         "<div id=player><video id=video src='/video.webm' autoplay muted loop></video></div>"
         "<button onclick=\"document.getElementById('" +
         element + "').requestFullscreen()\">full</button>";
}

// A link over the whole page to the video page in a window of its own.
constexpr const char* OpenerPage =
    "<title>opener</title><style>body{margin:0} a{position:fixed;left:0;top:0;width:100%;"
    "height:100%}</style><a target=_blank href='/video'>video</a>";

// A page that takes the screen on a click, keeps every key from the engine
// as far as a page can, and takes the screen again on every key's release;
// `keys` are the keys it was given.
constexpr const char* ClingingPage =
    "<title>clinging</title><style>body{margin:0} button{position:fixed;left:0;top:0;width:100%;"
    "height:100%}</style><button onclick='document.documentElement.requestFullscreen()'>full"
    "</button><script>var keys = [];"
    "addEventListener('keydown', e => { keys.push(e.key); e.preventDefault();"
    " e.stopImmediatePropagation() }, true);"
    "addEventListener('keyup', e => { if (!document.fullscreenElement)"
    " document.documentElement.requestFullscreen(); e.preventDefault() }, true)</script>";

// A button over the whole page that opens the clinging page in a small
// window of its own, as window.open() does.
constexpr const char* ScriptOpenerPage =
    "<title>opener</title><style>body{margin:0} button{position:fixed;left:0;top:0;width:100%;"
    "height:100%}</style><button onclick=\"window.open('/clinging', '', 'width=400,height=300')"
    "\">open</button>";

// Whether `condition` holds on a look every quarter second within ten
// seconds, the loop left free between looks.
bool Now(const std::function<bool()>& condition) {
  for (int look = 0; look < 40; ++look) {
    RunUntil([] { return false; }, 250);
    if (condition()) return true;
  }
  return false;
}

bool FullScreenState(Gtk::Window& window) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window.gobj()));
  return gdk != nullptr && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

// A widget's pixels as it draws itself now, 0xRRGGBB each, every other one
// of every other row; only those of its middle when `middle`.
std::vector<guint32> Pixels(GtkWidget* widget, bool middle) {
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(widget, cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::vector<guint32> pixels;
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int margin = middle ? 4 : 0;  // quarters left out on each side
  for (int y = margin ? height / margin : 0; y < height - (margin ? height / margin : 0); y += 2) {
    const auto* row = reinterpret_cast<const guint32*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = margin ? width / margin : 0; x < width - (margin ? width / margin : 0); x += 2)
      pixels.push_back(row[x] & 0xFFFFFF);
  }
  cairo_surface_destroy(surface);
  return pixels;
}

bool AllOneColour(const std::vector<guint32>& pixels) {
  for (guint32 p : pixels)
    if (p != pixels.front()) return false;
  return true;
}

class FullScreen : public testing::Test {
 protected:
  FullScreen() {
    server.Serve("/video.webm", Contents(YIKES_TEST_VIDEO), "video/webm");
    server.Serve("/video", VideoPage("player"));
    server.Serve("/own-video", VideoPage("video"));
    server.Serve("/opener", OpenerPage);
    server.Serve("/other", "<title>other</title>");
    server.Serve("/clinging", ClingingPage);
    server.Serve("/script-opener", ScriptOpenerPage);
    // The start page fails (no name resolves here); its own page shows.
    EXPECT_TRUE(RunUntil([&] { return loads.Shown() > 0 && AtRest(); }));
    EXPECT_TRUE(RunUntil([&] { return w.is_active(); }));
  }

  bool AtRest() {
    return !webkit_web_view_is_loading(w.Browser().View()) && w.StopImageIndex() == StopImageIdle;
  }
  // Opens an address as the user does, and waits until it has loaded.
  void Open(const std::string& path) {
    w.URLs().Entry().grab_focus();
    w.URLs().Entry().set_text(server.Url(path));
    SendKey(w.URLs().Entry(), GDK_KEY_Return);
    ASSERT_TRUE(RunUntil([&] { return AtRest() && Uri(w.Browser().View()) == server.Url(path); }));
    Drain();
  }
  static std::string Uri(WebKitWebView* view) {
    const char* uri = webkit_web_view_get_uri(view);
    return uri ? uri : "";
  }
  static Gtk::Widget& View(TWebBrowser& browser) { return *Glib::wrap(browser.Widget()); }
  // The video has shown a few frames.
  static bool Playing(WebKitWebView* view) {
    return EvalScript(view, "document.getElementById('video').currentTime > 0.3") == "true";
  }

  // What of the main window shows: its menu, bands, status bar and find bar.
  struct TBars {
    bool Menu, Bands, Status, Find;
    bool operator==(const TBars&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const TBars& b) {
      return out << "menu " << b.Menu << ", bands " << b.Bands << ", status " << b.Status
                 << ", find " << b.Find;
    }
  };
  TBars Bars() {
    return {w.Get<Gtk::Widget>("MainMenu1").get_mapped(), w.CoolBar().get_mapped(),
            w.Get<Gtk::Widget>("StatusBar1").get_mapped(),
            w.PageArea().FindBar().Entry().get_mapped()};
  }

  // The page at `browser` in `window`, playing, takes the screen on a click:
  // nothing but the page is left, over the whole screen, painted and
  // moving, and the notice names the site.
  void EnterByClick(TWebBrowser& browser, TPageArea& area, Gtk::Window& window,
                    const std::string& shot, const std::string& element = "player") {
    ASSERT_TRUE(RunUntil([&] { return Playing(browser.View()); }));
    Click(View(browser));
    ASSERT_TRUE(RunUntil([&] { return area.FullScreen() && FullScreenState(window); }));
    const Glib::RefPtr<Gdk::Screen> screen = window.get_screen();
    ASSERT_TRUE(RunUntil([&] {
      return View(browser).get_allocated_width() == screen->get_width() &&
             View(browser).get_allocated_height() == screen->get_height();
    }));
    EXPECT_EQ(EvalScript(browser.View(), "document.fullscreenElement.id"), element);
    Gtk::Label& notice = area.FullScreenNotice().Label();
    EXPECT_TRUE(notice.get_mapped());
    EXPECT_EQ(notice.get_text(), "127.0.0.1 — во весь экран. Выход: Esc");
    EXPECT_FALSE(notice.has_focus());
    EXPECT_TRUE(browser.Widget() == GTK_WIDGET(window.get_focus()->gobj()));
    // The picture in the video's place, read twice while it plays.
    for (int read = 0; read < 2; ++read) {
      EXPECT_TRUE(Now([&] { return !AllOneColour(Pixels(browser.Widget(), true)); })) << read;
      EXPECT_EQ(EvalScript(browser.View(), "document.getElementById('video').paused"), "false");
    }
    SaveScreenshot(shot);
  }

  // The page's window that a click on the page at `opener` opens, once it is
  // active and titled after its page's `title`; null if none.
  TPopupWindow* OpenByClick(const std::string& opener, const std::string& title) {
    Open(opener);
    Click(View(w.Browser()));
    TPopupList& popups = w.PageWindows().Popups;
    if (!RunUntil([&] {
          return popups.Windows().size() == 1 && popups.Windows().back()->is_active() &&
                 popups.Windows().back()->get_title() == "127.0.0.1: " + title;
        }))
      return nullptr;
    Drain();
    return popups.Windows().back();
  }

  // The clinging page at `browser` in `window`, taken the screen on a click:
  // Escape gives it back every time, the page's taking it again on a key
  // brings the notice every time, and the page never sees the Escape.
  void EscapeAlwaysLeaves(TWebBrowser& browser, TPageArea& area, Gtk::Window& window) {
    Gtk::Label& notice = area.FullScreenNotice().Label();
    Click(View(browser));
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(RunUntil([&] { return area.FullScreen() && FullScreenState(window); }));
      EXPECT_TRUE(notice.get_mapped());
      EXPECT_EQ(notice.get_text(), "127.0.0.1 — во весь экран. Выход: Esc");
      Type(GDK_KEY_Escape);
      ASSERT_TRUE(RunUntil([&] { return !area.FullScreen() && !FullScreenState(window); }));
      // The release of Escape wins the page nothing.
      RunUntil([] { return false; }, 500);
      EXPECT_EQ(EvalScript(browser.View(), "document.fullscreenElement === null"), "true");
      EXPECT_FALSE(area.FullScreen());
      EXPECT_FALSE(notice.get_mapped());
      Type(GDK_KEY_a);
    }
    ASSERT_TRUE(RunUntil([&] { return area.FullScreen() && FullScreenState(window); }));
    EXPECT_TRUE(notice.get_mapped());
    EXPECT_EQ(EvalScript(browser.View(), "keys.join(' ')"), "a a a");
    Type(GDK_KEY_Escape);
    EXPECT_TRUE(RunUntil([&] { return !area.FullScreen() && !FullScreenState(window); }));
  }

  TestServer server;
  std::unique_ptr<GtkMainForm> form = GtkMainForm::Create();
  GtkMainForm& w = *form;
  LoadWatch loads{w.Browser().View()};
};

TEST_F(FullScreen, AVideosOwnFullScreenHidesEveryBarAndEscapeBringsThemBack) {
  Open("/own-video");
  // The find bar open, the keys back in the page.
  Type(GDK_KEY_f, GDK_CONTROL_MASK);
  ASSERT_TRUE(RunUntil([&] { return w.PageArea().FindBar().Entry().get_mapped(); }));
  gtk_widget_grab_focus(w.Browser().Widget());
  Drain();
  const TBars before = Bars();
  EXPECT_TRUE(before == (TBars{true, true, true, true}));

  EnterByClick(w.Browser(), w.PageArea(), w, "full-screen-video", "video");
  EXPECT_EQ(Bars(), (TBars{false, false, false, false}));
  EXPECT_FALSE(w.WindowFullScreen());

  // The notice goes by itself, and comes back at the top edge.
  Gtk::Label& notice = w.PageArea().FullScreenNotice().Label();
  EXPECT_TRUE(RunUntil([&] { return !notice.get_mapped(); }, 8000));
  MovePointer(w.get_screen()->get_width() / 2, 40);
  MovePointer(w.get_screen()->get_width() / 2, 0);
  EXPECT_TRUE(RunUntil([&] { return notice.get_mapped(); }));

  Type(GDK_KEY_Escape);
  ASSERT_TRUE(RunUntil([&] { return !w.PageArea().FullScreen() && !FullScreenState(w); }));
  EXPECT_TRUE(RunUntil([&] { return Bars() == before; }));
  EXPECT_FALSE(notice.get_mapped());
  EXPECT_TRUE(RunUntil([&] {
    return EvalScript(w.Browser().View(), "document.fullscreenElement === null") == "true";
  }));
  // The page painted again as before, the small video on white.
  WebKitSettings* settings = webkit_web_view_get_settings(w.Browser().View());
  const bool withGL = g_strcmp0(g_getenv("YIKES_GL"), "on") == 0;
  EXPECT_EQ(webkit_settings_get_hardware_acceleration_policy(settings),
            withGL ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                   : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  EXPECT_TRUE(Now([&] { return PixelAt(w.Browser().Widget(), 5, 5) == 0xFFFFFF; }));
  EXPECT_TRUE(Now([&] { return !AllOneColour(Pixels(w.Browser().Widget(), false)); }));
  SaveScreenshot("full-screen-video-left");
}

TEST_F(FullScreen, TheBarsComeBackAsTheUserHadThemWhenThePageEndsIt) {
  // The bands hidden by the user stay hidden.
  w.Get<Gtk::CheckMenuItem>("Toolbar3").activate();
  ASSERT_FALSE(w.CoolBar().get_visible());
  Open("/video");
  Drain();
  const TBars before = Bars();
  EXPECT_TRUE(before == (TBars{true, false, true, false}));
  // The page's own way out, and the page going away.
  for (const char* end : {"document.exitFullscreen(), 'ok'", "location.href = '/other', 'ok'"}) {
    SCOPED_TRACE(end);
    EnterByClick(w.Browser(), w.PageArea(), w, "full-screen-page-bands-hidden");
    EXPECT_EQ(Bars(), (TBars{false, false, false, false}));
    EXPECT_EQ(EvalScript(w.Browser().View(), end), "ok");
    ASSERT_TRUE(RunUntil([&] { return !w.PageArea().FullScreen() && !FullScreenState(w); }));
    EXPECT_TRUE(RunUntil([&] { return Bars() == before; }));
    EXPECT_FALSE(w.CoolBar().get_visible());
    // The engine takes the next request only once this one is over.
    EXPECT_TRUE(RunUntil([&] {
      return EvalScript(w.Browser().View(), "document.fullscreenElement === null") == "true";
    }));
    Drain();
  }
}

TEST_F(FullScreen, APagesWindowGivesItsPageTheScreenAndEscapeBringsItsLineBack) {
  TPopupWindow* opened = OpenByClick("/opener", "video");
  ASSERT_NE(opened, nullptr);
  TPopupWindow& popup = *opened;
  ASSERT_TRUE(popup.AddressLine().get_mapped());

  EnterByClick(popup.Browser(), popup.PageArea(), popup, "full-screen-popup");
  EXPECT_FALSE(popup.AddressLine().get_mapped());
  // The main window behind keeps its own.
  EXPECT_FALSE(FullScreenState(w));
  EXPECT_TRUE(Bars().Menu && Bars().Bands && Bars().Status);

  Type(GDK_KEY_Escape);
  ASSERT_TRUE(RunUntil([&] { return !popup.PageArea().FullScreen() && !FullScreenState(popup); }));
  EXPECT_TRUE(RunUntil([&] { return popup.AddressLine().get_mapped(); }));
  EXPECT_FALSE(popup.PageArea().FullScreenNotice().Label().get_mapped());
}

TEST_F(FullScreen, APageTakingTheScreenAgainOnEveryKeyShowsTheNoticeEachTimeAndEscapeEndsIt) {
  // In a window that window.open() made, from a click in the main window.
  TPopupWindow* opened = OpenByClick("/script-opener", "clinging");
  ASSERT_NE(opened, nullptr);
  TPopupWindow& popup = *opened;
  const int width = popup.get_width(), height = popup.get_height();
  {
    SCOPED_TRACE("page's window");
    EscapeAlwaysLeaves(popup.Browser(), popup.PageArea(), popup);
    EXPECT_TRUE(RunUntil([&] { return popup.AddressLine().get_mapped(); }));
  }
  // There the top edge brings the notice back once it has gone, whatever
  // the page draws for an address line of its own. Clicked once the window
  // is back to its size.
  ASSERT_TRUE(RunUntil([&] { return popup.get_width() == width && popup.get_height() == height; }));
  SyncWithWindowManager();
  Drain();
  Click(View(popup.Browser()));
  ASSERT_TRUE(RunUntil([&] { return popup.PageArea().FullScreen() && FullScreenState(popup); }));
  Gtk::Label& notice = popup.PageArea().FullScreenNotice().Label();
  EXPECT_TRUE(RunUntil([&] { return !notice.get_mapped(); }, 8000));
  MovePointer(popup.get_screen()->get_width() / 2, 40);
  MovePointer(popup.get_screen()->get_width() / 2, 0);
  EXPECT_TRUE(RunUntil([&] { return notice.get_mapped(); }));
  SaveScreenshot("full-screen-popup-top-edge");
  Type(GDK_KEY_Escape);
  ASSERT_TRUE(RunUntil([&] { return !popup.PageArea().FullScreen() && !FullScreenState(popup); }));
  popup.close();
  ASSERT_TRUE(RunUntil([&] { return w.PageWindows().Popups.Windows().empty() && w.is_active(); }));

  Open("/clinging");
  SCOPED_TRACE("main window");
  EscapeAlwaysLeaves(w.Browser(), w.PageArea(), w);
  EXPECT_TRUE(RunUntil([&] { return Bars().Menu && Bars().Bands && Bars().Status; }));
}

TEST_F(FullScreen, F11GivesTheWindowsPageTheScreenAndAPagesOwnLeavesItSo) {
  Open("/video");
  const TBars before = Bars();
  const int pageHeight = View(w.Browser()).get_allocated_height();
  // From the address box, where the keys were.
  w.URLs().Entry().grab_focus();
  Type(GDK_KEY_F11);
  ASSERT_TRUE(RunUntil([&] { return FullScreenState(w); }));
  EXPECT_TRUE(w.WindowFullScreen());
  EXPECT_TRUE(RunUntil([&] { return Bars() == (TBars{false, false, false, false}); }));
  EXPECT_TRUE(RunUntil([&] { return View(w.Browser()).get_allocated_height() > pageHeight; }));
  EXPECT_TRUE(View(w.Browser()).has_focus());
  // The page is drawn into the space the bars left, down to its far corner.
  EXPECT_TRUE(RunUntil([&] {
    Gtk::Widget& view = View(w.Browser());
    return PixelAt(w.Browser().Widget(), view.get_allocated_width() - 2,
                   view.get_allocated_height() - 2) == 0xFFFFFF;
  }));
  // No notice: the window's own full screen is the user's.
  EXPECT_FALSE(w.PageArea().FullScreenNotice().Label().get_mapped());
  SaveScreenshot("full-screen-f11");

  // The page's own full screen in it, and out: the window stays as F11 left it.
  EnterByClick(w.Browser(), w.PageArea(), w, "full-screen-page-in-f11");
  Type(GDK_KEY_Escape);
  ASSERT_TRUE(RunUntil([&] { return !w.PageArea().FullScreen(); }));
  Drain();
  RunUntil([] { return false; }, 500);
  EXPECT_TRUE(RunUntil([&] { return FullScreenState(w); }));
  EXPECT_TRUE(w.WindowFullScreen());
  EXPECT_EQ(Bars(), (TBars{false, false, false, false}));

  Type(GDK_KEY_F11);
  ASSERT_TRUE(RunUntil([&] { return !FullScreenState(w); }));
  EXPECT_FALSE(w.WindowFullScreen());
  EXPECT_TRUE(RunUntil([&] { return Bars() == before; }));
  EXPECT_TRUE(RunUntil([&] { return View(w.Browser()).get_allocated_height() == pageHeight; }));
}

}  // namespace
}  // namespace yikes::test
