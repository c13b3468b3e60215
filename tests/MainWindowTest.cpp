// The main window under Xvfb: its controls driven by key events through GTK,
// the real engine loading from a server on 127.0.0.1.
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>

#include "core/AddressShown.h"
#include "core/Commands.h"
#include "core/Constants.h"
#include "core/SendMail.h"
#include "core/Shortcuts.h"
#include "main/GtkMainForm.h"
#include "support/Resources.h"
#include "tests/FakeInput.h"
#include "tests/FakeMailClient.h"
#include "tests/GtkTestKit.h"
#include "tests/RobustServer.h"
#include "tests/TestServer.h"

namespace yikes::test {
namespace {

class MainWindow : public testing::Test {
 protected:
  MainWindow() {
    for (const char* page : {"/a", "/b", "/c", "/typed"}) server.Serve(page, page);
    for (int i = 1; i < 12; ++i) server.Serve("/p" + std::to_string(i), "p");
  }

  // Waits for the start page to be asked for and its load to end.
  void Settle() {
    ASSERT_TRUE(RunUntil([&] { return !w.Form().History().VisitList().empty(); }));
    // The start page fails (no name resolves here); its error page loads
    // once the failed load has ended: the end of that page is the last.
    ASSERT_TRUE(RunUntil([&] { return loads.Shown() > 0 && AtRest(); }));
    Drain();
  }
  // The view loads nothing, and the window shows it.
  bool AtRest() {
    return !webkit_web_view_is_loading(w.Browser().View()) && w.StopImageIndex() == StopImageIdle;
  }
  // Nothing opened since the server had `requests`: a load started by
  // anything queued before shows by the end of Drain, as loading or as a
  // request.
  void ExpectNothingOpened(size_t requests) {
    Drain();
    EXPECT_FALSE(webkit_web_view_is_loading(w.Browser().View()));
    EXPECT_EQ(server.Requests().size(), requests);
  }
  Gtk::Entry& Entry() { return w.URLs().Entry(); }
  bool Enabled(const char* action) {
    return w.Window().get_action_group("win")->get_action_enabled(action);
  }
  // Opens an address as the user does: the text, then Enter.
  void Open(const std::string& path) {
    const size_t before = server.Requests().size();
    Entry().set_text(server.Url(path));
    SendKey(Entry(), GDK_KEY_Return);
    ASSERT_TRUE(ShowsAddress(server.Url(path)));
    // Loaded: the server has answered and the load has ended.
    ASSERT_TRUE(RunUntil([&] { return server.Requests().size() > before && AtRest(); }));
    Flush();
  }
  bool ShowsAddress(const std::string& url) {
    return RunUntil([&] { return w.Get<Gtk::Label>("StatusBar1Panel").get_text() == url; });
  }
  void ToggleMenuItem(const char* name) { w.Get<Gtk::MenuItem>(name).activate(); }

  TestServer server;
  std::unique_ptr<GtkMainForm> form = GtkMainForm::Create();
  GtkMainForm& w = *form;
  LoadWatch loads{w.Browser().View()};
};

TEST_F(MainWindow, StartsAsDeclaredAndTheFirstIdleUpdateTurnsBackOff) {
  EXPECT_EQ(w.Window().get_title(), "Yikes!..");
  EXPECT_EQ(w.Window().get_focus(), &Entry());
  EXPECT_EQ(Entry().get_text(), "");
  EXPECT_EQ(w.Get<Gtk::Label>("StatusBar1Panel").get_text(), "KettleFox");
  EXPECT_TRUE(w.Form().BackAction.Enabled());  // until the first idle update
  EXPECT_FALSE(Enabled("forward"));
  EXPECT_EQ(w.StopImageIndex(), StopImageIdle);
  ASSERT_TRUE(RunUntil([&] { return w.Idle().Runs() > 0; }));
  EXPECT_FALSE(Enabled("back"));
  EXPECT_FALSE(w.Get<Gtk::ToolButton>("BackBtn").get_child()->is_sensitive());
  EXPECT_FALSE(w.Get<Gtk::MenuItem>("Back1").is_sensitive());
  EXPECT_TRUE(w.Get<Gtk::CheckMenuItem>("Toolbar3").get_active());
  EXPECT_TRUE(w.Get<Gtk::CheckMenuItem>("Statusbar2").get_active());
  // The start page is asked for once the loop runs.
  EXPECT_TRUE(RunUntil([&] { return w.Form().History().VisitList().size() == 1; }));
  EXPECT_EQ(w.Form().History().VisitList()[0], StartPageAddress);
}

// The controls of a dialog's own area, of one kind.
template <class T>
std::vector<T*> ControlsIn(Gtk::Dialog& dialog) {
  std::vector<T*> found;
  for (Gtk::Widget* child : dialog.get_content_area()->get_children())
    if (auto* control = dynamic_cast<T*>(child)) found.push_back(control);
  return found;
}

TEST_F(MainWindow, APageAskingForALoginAgainAndAgainCanBeToldToAskNoMore) {
  // Asks in a new realm each time; the refusal reloads the page, to ask again.
  RobustServer site;
  int asked = 0;
  site.Handle("/nag", [&](SoupServerMessage* msg) {
    std::string challenge = "Basic realm=\"Раздел ";
    challenge.append(std::to_string(++asked)).append("\"");
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "WWW-Authenticate",
                                 challenge.c_str());
    soup_server_message_set_status(msg, SOUP_STATUS_UNAUTHORIZED, nullptr);
    static const char page[] =
        "<title>nag</title><script>setTimeout(() => location.reload(), 100)</script>";
    soup_server_message_set_response(msg, "text/html", SOUP_MEMORY_STATIC, page, sizeof page - 1);
  });
  Settle();
  TLoginPrompts& logins = w.PageArea().Logins();
  // The one prompt, once it has the keyboard.
  const auto prompt = [&]() -> Gtk::Dialog* {
    Gtk::Dialog* shown = nullptr;
    if (!RunUntil([&] {
          const auto windows = logins.Windows();
          shown = windows.size() == 1 ? windows.front() : nullptr;
          return shown != nullptr && shown->is_active();
        }))
      return nullptr;
    return shown;
  };
  const auto realm = [](Gtk::Dialog& dialog) {
    std::string text;
    for (Gtk::Label* label : ControlsIn<Gtk::Label>(dialog)) text += label->get_text() + "\n";
    return text;
  };
  Entry().set_text(site.Url("/nag"));
  SendKey(Entry(), GDK_KEY_Return);
  for (int round = 1; round <= 4; ++round) {
    SCOPED_TRACE(round);
    Gtk::Dialog* dialog = prompt();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(realm(*dialog).find("«Раздел " + std::to_string(round) + "»"), std::string::npos)
        << realm(*dialog);
    // Offered once the user has refused three.
    const std::vector<Gtk::CheckButton*> stop = ControlsIn<Gtk::CheckButton>(*dialog);
    ASSERT_EQ(stop.size(), round == 4 ? 1u : 0u);
    if (!stop.empty()) {
      EXPECT_EQ(stop.front()->get_label(), "Больше не спрашивать на этой странице");
      EXPECT_FALSE(stop.front()->get_active());
      Click(*stop.front());
      EXPECT_TRUE(RunUntil([&] { return stop.front()->get_active(); }));
    }
    Click(*dialog->get_widget_for_response(Gtk::RESPONSE_CANCEL));
    ASSERT_TRUE(RunUntil([&] { return logins.Windows().empty(); }));
  }
  // Its next ask is cancelled unasked, and with it the load that would have
  // asked again.
  ASSERT_TRUE(RunUntil([&] { return asked == 5; }));
  RunUntil([] { return false; }, 1000);
  EXPECT_TRUE(logins.Windows().empty());
  EXPECT_EQ(asked, 5);

  // Gone there anew, the user is asked anew, with nothing to stop yet.
  Entry().set_text(site.Url("/nag"));
  SendKey(Entry(), GDK_KEY_Return);
  Gtk::Dialog* dialog = prompt();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(ControlsIn<Gtk::CheckButton>(*dialog).empty());
  Click(*dialog->get_widget_for_response(Gtk::RESPONSE_CANCEL));
  EXPECT_TRUE(RunUntil([&] { return logins.Windows().empty(); }));
}

TEST_F(MainWindow, TypedTextAndEnterOpenIt) {
  Settle();
  Entry().set_text("");
  TypeText(Entry(), "127.0.0.1:" + std::to_string(server.Port()) + "/typed");
  SendKey(Entry(), GDK_KEY_Return);
  EXPECT_TRUE(ShowsAddress(server.Url("/typed")));
  EXPECT_EQ(Entry().get_text(), server.Url("/typed"));
}

TEST_F(MainWindow, APageReloadingItselfNeverOverwritesWhatTheUserTypes) {
  server.Serve("/live", "<meta http-equiv=refresh content=1>live");
  Settle();
  Open("/live");
  const std::string typed = "127.0.0.1:" + std::to_string(server.Port()) + "/typed";
  // Focus selects the whole text; what is typed replaces it. Nothing in the
  // list begins with a digit, so nothing completes.
  Entry().grab_focus();
  TypeText(Entry(), typed.substr(0, 10));
  // The page reloads itself meanwhile: recorded and shown in the status bar.
  const size_t before = server.Requests().size();
  w.Get<Gtk::Label>("StatusBar1Panel").set_text("");
  ASSERT_TRUE(RunUntil([&] { return server.Requests().size() > before; }));
  ASSERT_TRUE(ShowsAddress(server.Url("/live")));
  ASSERT_TRUE(RunUntil([&] { return AtRest(); }));
  Drain();
  TypeText(Entry(), typed.substr(10));
  EXPECT_EQ(Entry().get_text(), typed);
  // Escape puts back the page on screen.
  SendKey(Entry(), GDK_KEY_Escape);
  EXPECT_TRUE(RunUntil([&] { return Entry().get_text() == server.Url("/live"); }));
  // Typed again and opened: exactly that enters the list.
  Entry().select_region(0, -1);
  TypeText(Entry(), typed);
  SendKey(Entry(), GDK_KEY_Return);
  ASSERT_TRUE(ShowsAddress(server.Url("/typed")));
  std::vector<std::string> rows;
  for (const auto& row : w.URLs().Combo().get_model()->children()) {
    Glib::ustring text;
    row.get_value(0, text);
    rows.push_back(text);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{server.Url("/typed"), server.Url("/live"),
                                            StartPageAddress}));
}

TEST_F(MainWindow, APagesDialogWhileTheUserTypesTakesNeitherTheKeysNorTheEnter) {
  Settle();
  const struct {
    const char* kind;
    const char* call;
  } cases[] = {{"prompt", "prompt('Пароль?')"},
               {"confirm", "confirm('Дальше?')"},
               {"alert", "alert('Стой')"}};
  const auto dialogs = [&] { return w.PageArea().Dialogs().Windows(); };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string page = "/asking" + std::to_string(++n);
    server.Serve(page, std::string("<script>setTimeout(function(){var r=") + c.call +
                           ";new Image().src='/answer-'+encodeURIComponent(String(r))},300)"
                           "</script>");
    Open(page);
    // The user types an address meanwhile, a key at a time, with real keys.
    w.Window().present();
    Entry().grab_focus();
    // Begun anew each time: the list would complete a start it holds.
    std::string typed = server.Url("/typed" + std::to_string(n) + "-");
    Entry().set_text(typed);
    Entry().set_position(-1);
    for (int i = 0; i < 100 && dialogs().empty(); ++i) {
      Type(GDK_KEY_x);
      typed += 'x';
      RunFor(30);
    }
    ASSERT_FALSE(dialogs().empty());
    for (guint key : {GDK_KEY_s, GDK_KEY_e, GDK_KEY_c, GDK_KEY_r, GDK_KEY_e, GDK_KEY_t}) Type(key);
    typed += "secret";
    Flush();
    EXPECT_FALSE(dialogs().front()->has_toplevel_focus());
    EXPECT_EQ(Entry().get_text(), typed);
    // Enter opens the address; the dialog goes with the page, unanswered by
    // the user's keys.
    Type(GDK_KEY_Return);
    EXPECT_TRUE(ShowsAddress(typed));
    EXPECT_TRUE(RunUntil([&] { return dialogs().empty(); }));
    // Answered for the user as the page went, if at all; never with their keys.
    for (const std::string& request : server.Requests()) {
      if (request.starts_with("/answer-")) {
        EXPECT_TRUE(request == "/answer-null" || request == "/answer-false" ||
                    request == "/answer-undefined")
            << request;
      }
    }
  }
}

TEST_F(MainWindow, EnterAnswersAPagesDialogOnlyOnceItHasHadTheKeyboardForAMoment) {
  server.Serve("/asking",
               "<script>setTimeout(function(){var r=confirm('Дальше?');"
               "new Image().src='/answer-'+r},1500)</script>");
  Settle();
  Open("/asking");
  const auto dialogs = [&] { return w.PageArea().Dialogs().Windows(); };
  // Nobody typing: the dialog takes the keyboard as it comes.
  ASSERT_TRUE(
      RunUntil([&] { return !dialogs().empty() && dialogs().front()->has_toplevel_focus(); }));
  // An Enter that comes at once is taken for one meant elsewhere.
  Type(GDK_KEY_Return);
  Flush();
  EXPECT_EQ(dialogs().size(), 1u);
  RunFor(600);
  Type(GDK_KEY_Return);
  EXPECT_TRUE(RunUntil([&] { return dialogs().empty(); }));
  EXPECT_TRUE(RunUntil([&] {
    const auto& r = server.Requests();
    return std::find(r.begin(), r.end(), "/answer-true") != r.end();
  }));
}

TEST_F(MainWindow, TypingTheFirstLetterCompletesToTheNewestEntryAndOpensIt) {
  Settle();
  Open("/a");
  Open("/b");
  Entry().set_text("anything");
  Entry().select_region(0, -1);
  const size_t before = server.Requests().size();
  SendKey(Entry(), GDK_KEY_h);
  // Completed to the newest entry beginning with h, the rest selected...
  EXPECT_EQ(Entry().get_text(), server.Url("/b"));
  int start = 0, end = 0;
  ASSERT_TRUE(Entry().get_selection_bounds(start, end));
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, static_cast<int>(server.Url("/b").size()));
  // ...and opened at once.
  EXPECT_TRUE(RunUntil([&] { return server.Requests().size() > before; }));
  EXPECT_EQ(server.Requests().back(), "/b");
  // The same entry again raises no click: nothing more is opened.
  ASSERT_TRUE(RunUntil([&] { return AtRest(); }));
  Drain();
  // The reports of that navigation left what the user is typing alone.
  ASSERT_TRUE(Entry().get_selection_bounds(start, end));
  EXPECT_EQ(start, 1);
  Entry().select_region(1, -1);
  const size_t after = server.Requests().size();
  SendKey(Entry(), GDK_KEY_t);
  ExpectNothingOpened(after);
  // Backspace deletes the selection.
  SendKey(Entry(), GDK_KEY_BackSpace);
  EXPECT_EQ(Entry().get_text(), "ht");
  EXPECT_EQ(w.URLs().Selected(), nullptr);
}

TEST_F(MainWindow, AltArrowsActOnlyWhileTheWindowItselfHasTheFocus) {
  Settle();
  Open("/a");
  Open("/b");
  ASSERT_TRUE(RunUntil([&] { return Enabled("back"); }));
  const size_t before = server.Requests().size();
  SendKey(Entry(), GDK_KEY_Left, GDK_MOD1_MASK);  // the address box takes it
  ExpectNothingOpened(before);

  ToggleMenuItem("Toolbar3");  // hides the bands: the window holds the focus
  EXPECT_FALSE(w.CoolBar().get_visible());
  EXPECT_EQ(w.Window().get_focus(), nullptr);
  SendKey(w.Window(), GDK_KEY_Left, GDK_MOD1_MASK | GDK_CONTROL_MASK);
  ExpectNothingOpened(before);
  SendKey(w.Window(), GDK_KEY_Left, GDK_MOD1_MASK);
  EXPECT_TRUE(ShowsAddress(server.Url("/a")));
}

TEST_F(MainWindow, HidingAndShowingTheBandsKeepsTheAddressText) {
  Settle();
  Open("/a");
  Entry().set_text("half typed");
  ToggleMenuItem("Toolbar3");
  EXPECT_FALSE(w.CoolBar().get_visible());
  EXPECT_FALSE(w.Get<Gtk::CheckMenuItem>("Toolbar3").get_active());
  ToggleMenuItem("Toolbar3");
  EXPECT_TRUE(w.CoolBar().get_visible());
  EXPECT_TRUE(w.Get<Gtk::CheckMenuItem>("Toolbar3").get_active());
  EXPECT_EQ(Entry().get_text(), "half typed");

  ToggleMenuItem("Statusbar2");
  EXPECT_FALSE(w.Get<Gtk::Widget>("StatusBar1").get_visible());
  ToggleMenuItem("Statusbar2");
  EXPECT_TRUE(w.Get<Gtk::Widget>("StatusBar1").get_visible());
}

TEST_F(MainWindow, WithTheBandsHiddenOpeningTheViewMenuUpdatesBackAndForward) {
  Settle();
  ASSERT_TRUE(RunUntil([&] { return w.Idle().Runs() > 0; }));
  ToggleMenuItem("Toolbar3");
  const unsigned long runs = w.Idle().Runs();
  for (const char* page : {"/a", "/b"}) {  // the address box is hidden
    w.URLs().SetText(server.Url(page));
    w.Form().RefreshAction.Execute();
    ASSERT_TRUE(ShowsAddress(server.Url(page)));
  }
  // The loads have ended, and the idle update after their last event has run.
  ASSERT_TRUE(RunUntil([&] { return AtRest(); }));
  Drain();
  ASSERT_GT(w.Idle().Runs(), runs);
  EXPECT_FALSE(Enabled("back"));  // no idle update reaches hidden buttons
  auto& bar = w.Get<Gtk::MenuBar>("MainMenu1");
  gtk_menu_shell_select_item(GTK_MENU_SHELL(bar.gobj()),
                             GTK_WIDGET(w.Get<Gtk::MenuItem>("View1").gobj()));
  Flush();
  EXPECT_TRUE(w.Get<Gtk::Menu>("View1Menu").get_visible());
  EXPECT_TRUE(Enabled("back"));
  EXPECT_TRUE(w.Get<Gtk::MenuItem>("Back1").is_sensitive());
  // '<' is the first character of "< Назад": it runs at once.
  SendKey(w.Get<Gtk::Menu>("View1Menu"), GDK_KEY_less);
  EXPECT_TRUE(ShowsAddress(server.Url("/a")));
  EXPECT_FALSE(w.Get<Gtk::Menu>("View1Menu").get_visible());
}

TEST_F(MainWindow, MenuLettersOpenMenusAndCloseOnADisabledItem) {
  Settle();
  auto& bar = w.Get<Gtk::MenuBar>("MainMenu1");
  gtk_menu_shell_select_first(GTK_MENU_SHELL(bar.gobj()), FALSE);
  Flush();
  SendKey(bar, GDK_KEY_Cyrillic_o);  // "Обзор"
  EXPECT_TRUE(w.Get<Gtk::Menu>("View1Menu").get_visible());
  SendKey(w.Get<Gtk::Menu>("View1Menu"), GDK_KEY_Cyrillic_VE);  // "Вперёд >", disabled
  EXPECT_FALSE(w.Get<Gtk::Menu>("View1Menu").get_visible());
}

TEST_F(MainWindow, LinkButtonsOpenTheirHintsWithoutTooltips) {
  Settle();
  auto& yandex = w.Get<Gtk::ToolButton>("ToolButton6");
  EXPECT_FALSE(yandex.get_has_tooltip());
  EXPECT_EQ(yandex.get_tooltip_text(), "");
  yandex.get_child()->activate();  // a click on the button
  EXPECT_TRUE(RunUntil([&] { return Entry().get_text() == YandexAddress; }));
  ASSERT_FALSE(w.Form().History().VisitList().empty());
}

TEST_F(MainWindow, StopPictureFollowsTheLoad) {
  Settle();
  server.Stall("/slow");
  Entry().set_text(server.Url("/slow"));
  SendKey(Entry(), GDK_KEY_Return);
  ASSERT_TRUE(RunUntil([&] { return w.StopImageIndex() == StopImageLoading; }));
  w.Get<Gtk::ToolButton>("StopBtn").get_child()->activate();
  EXPECT_TRUE(RunUntil([&] { return w.StopImageIndex() == StopImageIdle; }));
  EXPECT_TRUE(Enabled("stop"));
}

TEST_F(MainWindow, TheDroppedListHoldsTheOpenedAddressesNewestFirst) {
  Settle();
  for (const char* page : {"/a", "/b", "/a"}) Open(page);
  Gtk::ComboBox& combo = w.URLs().Combo();
  std::vector<std::string> rows;
  for (const auto& row : combo.get_model()->children()) {
    Glib::ustring text;
    row.get_value(0, text);
    rows.push_back(text);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{server.Url("/a"), server.Url("/b"), StartPageAddress}));
  // A pick from the dropped list opens it at once.
  combo.popup();
  Flush();
  combo.set_active(1);
  EXPECT_TRUE(ShowsAddress(server.Url("/b")));
  combo.popdown();
}

// Rows of the dropped list in view, and whether its window ends with them.
struct DroppedRows {
  int visible = 0;
  bool fits = false;
};

DroppedRows MeasureDroppedList(GtkAddressBox& box) {
  Gtk::Window* window = box.DroppedList();
  if (window == nullptr) return {};
  auto* scrolled = dynamic_cast<Gtk::ScrolledWindow*>(window->get_child());
  auto* tree = scrolled ? dynamic_cast<Gtk::TreeView*>(scrolled->get_child()) : nullptr;
  if (tree == nullptr) return {};
  Gdk::Rectangle first, visible;
  tree->get_background_area(Gtk::TreePath("0"), *tree->get_column(0), first);
  tree->get_visible_rect(visible);
  if (first.get_height() <= 0) return {};
  const int chrome = window->get_allocated_height() - visible.get_height();
  return {visible.get_height() / first.get_height(),
          visible.get_height() % first.get_height() == 0 && chrome >= 0 && chrome < 12};
}

TEST_F(MainWindow, TheDroppedListShowsAtMostEightRowsAndScrollsTheRest) {
  Settle();
  const struct { int entries, rows; } cases[] = {{1, 1}, {3, 3}, {12, 8}};
  int opened = 1;  // the start page
  for (const auto& c : cases) {
    while (opened < c.entries) Open("/p" + std::to_string(opened++));
    Gtk::ComboBox& combo = w.URLs().Combo();
    combo.popup();
    EXPECT_TRUE(RunUntil([&] { return MeasureDroppedList(w.URLs()).visible == c.rows; }))
        << c.entries << " entries show " << MeasureDroppedList(w.URLs()).visible << " rows";
    EXPECT_TRUE(MeasureDroppedList(w.URLs()).fits) << c.entries;
    combo.popdown();
    ASSERT_TRUE(RunUntil([&] { return w.URLs().DroppedList() == nullptr; }));
  }
}

// Pixels of the screen in a rectangle of the root window that are not `rgb`.
int PixelsOtherThan(const Gdk::Rectangle& area, guint32 rgb) {
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.get_x(),
                                               area.get_y(), area.get_width(), area.get_height());
  if (shot == nullptr) return -1;
  const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
  const guint8* pixels = gdk_pixbuf_get_pixels(shot);
  int other = 0;
  for (int y = 0; y < gdk_pixbuf_get_height(shot); ++y)
    for (int x = 0; x < gdk_pixbuf_get_width(shot); ++x) {
      const guint8* p = pixels + y * stride + x * channels;
      if ((guint32(p[0]) << 16 | guint32(p[1]) << 8 | p[2]) != rgb) ++other;
    }
  g_object_unref(shot);
  return other;
}

// Where a widget is on the screen.
Gdk::Rectangle ScreenArea(Gtk::Widget& widget) {
  int x = 0, y = 0;
  widget.get_window()->get_origin(x, y);
  const auto a = widget.get_allocation();
  if (!widget.get_has_window()) x += a.get_x(), y += a.get_y();
  return {x, y, a.get_width(), a.get_height()};
}

// The list, closed by Escape from the keyboard, leaves the page as it was
// where it dropped over it.
TEST_F(MainWindow, TheDroppedListClosedByEscapeLeavesNothingOverThePage) {
  const std::vector<std::string> pages = {"/g1", "/g2", "/g3"};
  for (const auto& page : pages)
    server.Serve(page, "<!doctype html><body style='background:#00ff00'>");
  Settle();
  for (const auto& page : pages) Open(page);
  const Gdk::Rectangle page = ScreenArea(*Glib::wrap(w.Browser().Widget()));
  ASSERT_TRUE(RunUntil([&] { return PixelsOtherThan(page, 0x00ff00) == 0; }));
  Click(Entry());
  Type(GDK_KEY_Down, GDK_MOD1_MASK);
  ASSERT_TRUE(RunUntil([&] {
    Gtk::Window* list = w.URLs().DroppedList();
    return list != nullptr && list->get_mapped();
  }));
  Drain();
  bool over = false;
  const Gdk::Rectangle where = ScreenArea(*w.URLs().DroppedList()).intersect(page, over);
  ASSERT_TRUE(over);
  ASSERT_GT(PixelsOtherThan(where, 0x00ff00), 0);  // the list shows there
  Type(GDK_KEY_Escape);
  ASSERT_TRUE(RunUntil([&] { return w.URLs().DroppedList() == nullptr; }));
  Drain();
  EXPECT_TRUE(RunUntil([&] { return PixelsOtherThan(where, 0x00ff00) == 0; }, 3000))
      << PixelsOtherThan(where, 0x00ff00) << " pixels of " << where.get_width() << "x"
      << where.get_height() << " are not the page's";
  SaveScreenshot("dropped-list-closed");
}

// A press on a grip's window and a release at (x, y) of that window.
void DragGrip(Gtk::Widget& grip, double x, double y) {
  GdkWindow* window = grip.get_window()->gobj();
  GdkDisplay* display = gdk_window_get_display(window);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  for (auto [type, ex, ey] :
       {std::tuple{GDK_BUTTON_PRESS, 2.0, 2.0}, std::tuple{GDK_BUTTON_RELEASE, x, y}}) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.send_event = TRUE;
    event->button.button = 1;
    event->button.x = ex;
    event->button.y = ey;
    gdk_event_set_device(event, pointer);
    gdk_display_put_event(display, event);
    gdk_event_free(event);
    Flush();
  }
}

TEST_F(MainWindow, DraggingAGripMovesItsBandIntoAnotherRow) {
  Settle();
  GtkCoolBar& bar = w.CoolBar();
  // Counted by the handler, which outlives this frame.
  auto layouts = std::make_shared<int>(0);
  bar.signal_size_allocate().connect([layouts](Gtk::Allocation&) { ++*layouts; });
  // Laid out (a layout asked for now is done), and no grab left by anything before.
  bar.queue_resize();
  ASSERT_TRUE(RunUntil([&] { return *layouts > 0; }));
  ASSERT_TRUE(RunUntil([&] { return gtk_grab_get_current() == nullptr; }));
  ASSERT_EQ(bar.Rows(), (TBandRows{{0}, {1}, {2}}));
  Gtk::Widget& grip = bar.Grip(2);
  // Up into the first row, to the right of the navigation bar's middle.
  int gx = 0, gy = 0;
  grip.translate_coordinates(bar, 0, 0, gx, gy);
  const int before = *layouts;
  DragGrip(grip, bar.get_allocated_width() - 20 - gx, 5 - gy);
  EXPECT_EQ(bar.Rows(), (TBandRows{{0, 2}, {1}}));
  EXPECT_EQ(bar.Caption(2).get_text(), "Поиск >>");
  // Laid out anew: the moved band has its place in the new rows.
  ASSERT_TRUE(RunUntil([&] { return *layouts > before && grip.get_mapped(); }));
  // Below every row: a new last row.
  grip.translate_coordinates(bar, 0, 0, gx, gy);
  DragGrip(grip, 5 - gx, bar.get_allocated_height() + 10 - gy);
  EXPECT_EQ(bar.Rows(), (TBandRows{{0}, {1}, {2}}));
}

TEST_F(MainWindow, ActivatedWithoutAFocusedControlTheBrowserAreaTakesTheFocus) {
  Settle();
  ToggleMenuItem("Toolbar3");
  ASSERT_EQ(w.Window().get_focus(), nullptr);
  for (bool in : {false, true}) {
    GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
    event->focus_change.window = GDK_WINDOW(g_object_ref(w.Window().get_window()->gobj()));
    event->focus_change.send_event = TRUE;
    event->focus_change.in = in;
    gtk_main_do_event(event);
    gdk_event_free(event);
    Flush();
  }
  EXPECT_EQ(w.Window().get_focus(), Glib::wrap(w.Browser().Widget()));
}

// What a screen reader is told, through the accessibility interface, and
// where Tab goes.
TEST_F(MainWindow, EveryControlIsNamedForAScreenReaderAndTabReachesEachOne) {
  Settle();
  auto accessible = [](Gtk::Widget& widget) { return gtk_widget_get_accessible(widget.gobj()); };
  auto name = [&](Gtk::Widget& widget) {
    const char* n = atk_object_get_name(accessible(widget));
    return std::string(n ? n : "");
  };
  EXPECT_EQ(name(Entry()), "Адрес");
  EXPECT_EQ(name(w.PageArea().FindBar().Entry()), "Найти на странице");
  EXPECT_EQ(atk_object_get_role(accessible(w.Get<Gtk::Widget>("StatusBar1"))), ATK_ROLE_STATUSBAR);
  std::vector<Gtk::Widget*> buttons;
  for (const TNavButtonRow& row : NavButtonRows()) buttons.push_back(&w.Get<Gtk::Widget>(row.Name));
  for (const TLinkButtonRow& row : LinkButtonRows())
    buttons.push_back(&w.Get<Gtk::Widget>(row.Name));
  for (Gtk::Widget* button : buttons) {
    Gtk::Widget& inner = *dynamic_cast<Gtk::Bin&>(*button).get_child();
    const char* id = gtk_buildable_get_name(GTK_BUILDABLE(button->gobj()));
    EXPECT_FALSE(name(inner).empty()) << id;
    // Still no tooltip in the bands.
    EXPECT_FALSE(button->get_has_tooltip()) << id;
  }

  // From the address box forward and back to the page: every enabled
  // button of the bands on the way.
  std::vector<Gtk::Widget*> reached;
  for (guint mods : {0u, static_cast<guint>(GDK_SHIFT_MASK)}) {
    Entry().grab_focus();
    for (int i = 0; i < 20; ++i) {
      SendKey(w.Window(), mods ? GDK_KEY_ISO_Left_Tab : GDK_KEY_Tab, mods);
      Gtk::Widget* focus = w.Window().get_focus();
      if (focus == Glib::wrap(w.Browser().Widget())) break;
      reached.push_back(focus);
    }
    EXPECT_EQ(w.Window().get_focus(), Glib::wrap(w.Browser().Widget())) << mods;
  }
  // A disabled button is no stop.
  for (Gtk::Widget* button : buttons) {
    Gtk::Widget* inner = dynamic_cast<Gtk::Bin&>(*button).get_child();
    EXPECT_EQ(std::find(reached.begin(), reached.end(), inner) != reached.end(),
              inner->is_sensitive())
        << gtk_buildable_get_name(GTK_BUILDABLE(button->gobj()));
  }
}

// A screen reader activates the about item: the call returns, and only then
// does the dialog run its loop.
TEST_F(MainWindow, ActivatingAboutForAScreenReaderReturnsAtOnce) {
  Settle();
  struct FakeAbout : IAboutDialog {
    int ShowModal() override {
      ++shown;
      return 1;
    }
    int shown = 0;
  } about;
  w.Form().SetAboutDialog(&about);
  AtkObject* item = gtk_widget_get_accessible(w.Get<Gtk::Widget>("About1").gobj());
  ASSERT_TRUE(ATK_IS_ACTION(item));
  EXPECT_TRUE(atk_action_do_action(ATK_ACTION(item), 0));
  EXPECT_EQ(about.shown, 0);
  EXPECT_TRUE(RunUntil([&] { return about.shown == 1; }));
  w.Form().SetAboutDialog(nullptr);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool SendMailShowsTheErrorBox(GtkMainForm& w) {
  std::string text;
  const bool shown = WhileModal(
      "Error", [&] { w.Window().get_action_group("win")->activate_action("send-mail"); },
      [&](Gtk::Window& box) {
        text = dynamic_cast<Gtk::MessageDialog&>(box).property_text().get_value();
        dynamic_cast<Gtk::Dialog&>(box).response(Gtk::RESPONSE_OK);
      });
  EXPECT_EQ(text, "Error sending mail");
  return shown;
}

TEST_F(MainWindow, MailToTheAuthorReachesTheMailClient) {
  Settle();
  FakeMailClient client;
  Flush();
  w.Window().get_action_group("win")->activate_action("send-mail");
  ASSERT_TRUE(RunUntil([&] { return !ReadFile(client.output).empty(); }));
  EXPECT_EQ(ReadFile(client.output), MailUri());

  // A mail client that cannot be started gives the error box.
  g_chmod(client.script.c_str(), 0600);
  EXPECT_TRUE(SendMailShowsTheErrorBox(w));
}

TEST_F(MainWindow, NoMailClientGivesTheErrorBox) {
  Settle();
  GAppInfo* handler = g_app_info_get_default_for_uri_scheme("mailto");
  if (handler) {
    g_object_unref(handler);
    GTEST_SKIP() << "this machine has a mail client of its own";
  }
  EXPECT_TRUE(SendMailShowsTheErrorBox(w));
}

// The command table and the window description name the same action for
// every control, both ways; every action a key names is the window's.
TEST_F(MainWindow, EachControlRunsTheActionItsRowNamesAndNoOtherIsBound) {
  std::map<std::string, std::string> bound;  // control: the action its row names
  for (const TNavButtonRow& row : NavButtonRows())
    bound[row.Name] = row.Action ? std::string("win.") + row.Action : "";
  for (const TMenuItemRow& row : MenuItemRows())
    bound[row.Name] = row.Action ? std::string("win.") + row.Action : "";
  const auto actionOf = [](GObject* object) {
    const char* name = gtk_actionable_get_action_name(GTK_ACTIONABLE(object));
    return std::string(name ? name : "");
  };
  for (const auto& [name, action] : bound)
    EXPECT_EQ(actionOf(G_OBJECT(w.Get<Gtk::Widget>(name.c_str()).gobj())), action) << name;
  // The description itself: no control runs an action that no row names.
  GtkBuilder* builder = gtk_builder_new_from_resource(ResourcePath("MainForm.ui").c_str());
  GSList* objects = gtk_builder_get_objects(builder);
  int actionable = 0;
  for (GSList* o = objects; o != nullptr; o = o->next) {
    GObject* object = G_OBJECT(o->data);
    if (!GTK_IS_ACTIONABLE(object)) continue;
    const std::string action = actionOf(object);
    if (action.empty()) continue;
    ++actionable;
    const std::string id = gtk_buildable_get_name(GTK_BUILDABLE(object));
    EXPECT_TRUE(bound.contains(id) && bound[id] == action) << id << " runs " << action;
  }
  EXPECT_GT(actionable, 0);
  for (GSList* o = objects; o != nullptr; o = o->next)
    if (GTK_IS_WINDOW(o->data)) gtk_widget_destroy(GTK_WIDGET(o->data));
  g_slist_free(objects);
  g_object_unref(builder);
  for (const TShortcutRow& row : ShortcutRows()) {
    if (row.Action == nullptr) continue;
    const std::string action = row.Action;
    const size_t dot = action.find('.');
    ASSERT_NE(dot, std::string::npos) << action;
    GActionGroup* group =
        gtk_widget_get_action_group(GTK_WIDGET(w.Window().gobj()), action.substr(0, dot).c_str());
    ASSERT_NE(group, nullptr) << action;
    EXPECT_TRUE(g_action_group_has_action(group, action.substr(dot + 1).c_str())) << action;
  }
}

TEST_F(MainWindow, TheMenusDeclareNoKeyboardShortcuts) {
  std::function<void(Gtk::MenuShell&)> walk = [&](Gtk::MenuShell& shell) {
    for (Gtk::Widget* widget : shell.get_children()) {
      auto* item = dynamic_cast<Gtk::MenuItem*>(widget);
      if (item == nullptr) continue;
      GtkWidget* child = gtk_bin_get_child(GTK_BIN(item->gobj()));
      if (child != nullptr && GTK_IS_ACCEL_LABEL(child)) {
        auto* label = GTK_ACCEL_LABEL(child);
        guint key = 0;
        GdkModifierType mods{};
        gtk_accel_label_get_accel(label, &key, &mods);
        EXPECT_EQ(key, 0u) << item->get_label();
      }
      if (Gtk::Menu* menu = item->get_submenu()) {
        EXPECT_EQ(gtk_menu_get_accel_group(menu->gobj()), nullptr) << item->get_label();
        walk(*menu);
      }
    }
  };
  walk(w.Get<Gtk::MenuBar>("MainMenu1"));
  EXPECT_EQ(gtk_accel_groups_from_object(G_OBJECT(w.Window().gobj())), nullptr);
}

// Given to GTK at once: GDK's queue may drop a motion put to it.
void MovePointer(GtkWidget* widget, double x, double y) {
  GdkEvent* event = PointerEvent(gtk_widget_get_window(widget), GDK_MOTION_NOTIFY, x, y, 0);
  gtk_main_do_event(event);
  gdk_event_free(event);
  Flush();
}

// The menu popped up over the windows, if one shows.
Gtk::Menu* ShownMenu() {
  for (Gtk::Window* top : Gtk::Window::list_toplevels())
    if (auto* menu = dynamic_cast<Gtk::Menu*>(top->get_child()); menu && top->get_visible())
      return menu;
  return nullptr;
}

// Whether every letter of a text is Cyrillic.
bool Russian(const std::string& text) {
  for (const char* p = text.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (g_unichar_isalpha(c) && g_unichar_get_script(c) != G_UNICODE_SCRIPT_CYRILLIC) return false;
  }
  return true;
}

TEST_F(MainWindow, ThePagesContextMenuIsRussianAndRunsTheWindowsOwnCommands) {
  server.Serve(
      "/edit",
      "<textarea id=t style='position:fixed;left:0;top:0;width:100%;height:100%'>text</textarea>");
  Settle();
  Open("/a");
  Open("/b");
  Gtk::Widget& view = *Glib::wrap(GTK_WIDGET(w.Browser().View()));
  Click(view, 3);
  Gtk::Menu* menu = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (menu = ShownMenu()) != nullptr; }));
  std::map<std::string, Gtk::MenuItem*> items;
  for (Gtk::Widget* child : menu->get_children())
    if (auto* item = dynamic_cast<Gtk::MenuItem*>(child);
        item && !dynamic_cast<Gtk::SeparatorMenuItem*>(item)) {
      EXPECT_TRUE(Russian(item->get_label())) << item->get_label();
      items[item->get_label()] = item;
    }
  ASSERT_TRUE(items.count("Назад") && items.count("Вперёд") && items.count("Обновить"))
      << items.size();
  // As the window's own Back and Forward are.
  EXPECT_TRUE(items["Назад"]->is_sensitive());
  EXPECT_FALSE(items["Вперёд"]->is_sensitive());
  // The window's Back: its history moves, and the box shows where it went.
  const size_t before = server.Requests().size();
  const int position = w.Form().History().VisitPos();
  Click(*items["Назад"]);
  ASSERT_TRUE(RunUntil([&] { return Entry().get_text() == server.Url("/a"); }))
      << Entry().get_text();
  // The box shows the target at once; the visit counts once the engine
  // reports the navigation.
  RunUntil([&] { return w.Form().History().VisitPos() == position - 1; });
  EXPECT_EQ(w.Form().History().VisitPos(), position - 1);
  ASSERT_TRUE(RunUntil([&] { return server.Requests().size() > before && AtRest(); }));
  EXPECT_EQ(server.Requests().back(), "/a");
  EXPECT_EQ(ShownMenu(), nullptr);

  // In a text field: its editing items, in Russian, and nothing of the
  // engine's that opens or saves.
  Entry().grab_focus();
  Open("/edit");
  EvalScript(w.Browser().View(), "document.getElementById('t').select()");
  Click(view, 3);
  ASSERT_TRUE(RunUntil([&] { return (menu = ShownMenu()) != nullptr; }));
  std::string labels;
  for (Gtk::Widget* child : menu->get_children())
    if (auto* item = dynamic_cast<Gtk::MenuItem*>(child)) labels += item->get_label() + "|";
  EXPECT_TRUE(Russian(labels)) << labels;
  for (const char* label : {"Вырезать|", "Копировать|", "Вставить|", "Выделить всё|"})
    EXPECT_NE(labels.find(label), std::string::npos) << labels;
  SendKey(*menu, GDK_KEY_Escape);
  EXPECT_TRUE(RunUntil([&] { return ShownMenu() == nullptr; }));
}

// The rows of the view's picture that bear red: the spell checker's
// underline, as the engine paints it.
std::vector<int> RedRows(WebKitWebView* view) {
  cairo_surface_t* shot = nullptr;
  webkit_web_view_get_snapshot(
      view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer out) {
        *static_cast<cairo_surface_t**>(out) =
            webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
      },
      &shot);
  RunUntil([&] { return shot != nullptr; });
  std::vector<int> rows;
  if (shot == nullptr) return rows;
  cairo_surface_flush(shot);
  const unsigned char* data = cairo_image_surface_get_data(shot);
  const int stride = cairo_image_surface_get_stride(shot);
  for (int y = 0; y < cairo_image_surface_get_height(shot); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(shot); ++x) {
      const unsigned char* p = data + y * stride + x * 4;  // B, G, R, A
      if (p[2] > 150 && p[1] < 100 && p[0] < 100) {
        rows.push_back(y);
        break;
      }
    }
  cairo_surface_destroy(shot);
  return rows;
}

TEST_F(MainWindow, AMisspelledWordIsUnderlinedAndItsMenuOffersCorrectionsFirst) {
  // A word a line, the second across the middle of the view, where a click
  // goes.
  server.Serve("/spell",
               "<textarea id=t style='position:fixed;left:0;top:0;width:100%;height:100%;"
               "box-sizing:border-box;margin:0;border:0;outline:none;resize:none;"
               "font:40px/50px monospace;padding:calc(50vh - 75px) 0 0 calc(50% - 40px)'>"
               "</textarea>");
  Settle();
  Open("/spell");
  Gtk::Widget& view = *Glib::wrap(GTK_WIDGET(w.Browser().View()));
  const int middle = view.get_allocated_height() / 2;
  const struct { const char *right, *wrong; } words[] = {{"hello", "helo"}, {"привет", "превет"}};
  for (const auto& word : words) {
    SCOPED_TRACE(word.wrong);
    EvalScript(w.Browser().View(), "t.value = ''");
    Click(view);
    ASSERT_TRUE(RunUntil([&] {
      return view.has_focus() && EvalScript(w.Browser().View(), "document.activeElement.id") == "t";
    }));
    TypeText(view, word.right);
    SendKey(view, GDK_KEY_Return);
    TypeText(view, std::string(word.wrong) + " ");
    const std::string typed = std::string(word.right) + "\n" + word.wrong + " ";
    ASSERT_TRUE(RunUntil([&] { return EvalScript(w.Browser().View(), "t.value") == typed; }));
    ASSERT_TRUE(RunUntil([&] { return !RedRows(w.Browser().View()).empty(); }));
    // Under the wrong word on the second line only; the right one above is
    // left as it is.
    for (int row : RedRows(w.Browser().View())) {
      EXPECT_GT(row, middle - 25);
      EXPECT_LT(row, middle + 40);
    }

    Click(view, 3);
    Gtk::Menu* menu = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (menu = ShownMenu()) != nullptr; }));
    std::vector<Gtk::MenuItem*> items;
    // The corrections above the first separator; the rest after it.
    std::string rest;
    for (Gtk::Widget* child : menu->get_children())
      if (auto* item = dynamic_cast<Gtk::MenuItem*>(child)) {
        if (dynamic_cast<Gtk::SeparatorMenuItem*>(item) || !rest.empty())
          rest += item->get_label() + "|";
        else
          items.push_back(item);
      }
    ASSERT_FALSE(items.empty());
    SaveScreenshot(std::string("spelling-menu-") + word.right);
    // The engine's other spelling items, and its editing ones, in Russian.
    EXPECT_TRUE(Russian(rest)) << rest;
    for (const char* label : {"|Пропустить слово|", "|Добавить в словарь|", "|Вставить|"})
      EXPECT_NE(rest.find(label), std::string::npos) << rest;
    const std::string guess = items.front()->get_label();
    EXPECT_NE(guess, word.wrong);
    Click(*items.front());
    ASSERT_TRUE(RunUntil([&] { return ShownMenu() == nullptr; }));
    EXPECT_EQ(EvalScript(w.Browser().View(), "t.value"),
              std::string(word.right) + "\n" + guess + " ");
  }
}

// The certificate refusal page in the main window, with a certificate no one
// vouches for.
class Refusal : public MainWindow {
 protected:
  Refusal() {
    std::string problem;
    GTlsCertificate* certificate = MakeSelfSignedCertificate(problem);
    EXPECT_NE(certificate, nullptr) << problem;
    tls = std::make_unique<RobustServer>(certificate);
    g_object_unref(certificate);
  }
  // Opens a page of the server, which is refused.
  void OpenRefused(const std::string& query = "") {
    Entry().set_text(tls->Url("/page") + query);
    SendKey(Entry(), GDK_KEY_Return);
    ASSERT_TRUE(RunUntil([&] { return Title() == "Соединение не защищено"; })) << Title();
  }
  std::string Title() {
    const char* title = webkit_web_view_get_title(w.Browser().View());
    return title ? title : "";
  }
  // Whether the element lies whole within the view's visible area.
  bool InView(const char* id) {
    return EvalScript(w.Browser().View(),
                      std::string("(r => r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && "
                                  "r.right <= innerWidth)(document.getElementById('") +
                          id + "').getBoundingClientRect())") == "true";
  }
  std::unique_ptr<RobustServer> tls;
};

TEST_F(Refusal, BothButtonsAreInViewAtTheDefaultSizeAndAt800x600) {
  Settle();
  tls->Serve("/page", "page");
  // A long address, as a tracking link's.
  OpenRefused("?id=" + std::string(3000, 'x'));
  int width = 0, height = 0;
  w.Window().get_size(width, height);
  EXPECT_EQ(width, 651);
  EXPECT_EQ(height, 525);
  // The page's viewport is the view on screen.
  EXPECT_EQ(EvalScript(w.Browser().View(), "innerHeight"),
            std::to_string(Glib::wrap(w.Browser().Widget())->get_allocated_height()));
  EXPECT_TRUE(InView("leave"));
  EXPECT_TRUE(InView("pass"));

  w.Window().resize(800, 600);
  ASSERT_TRUE(RunUntil([&] {
    w.Window().get_size(width, height);
    return width == 800 && height == 600;
  }));
  Drain();
  EXPECT_TRUE(InView("leave"));
  EXPECT_TRUE(InView("pass"));
}

TEST_F(Refusal, OwnPagesAreDarkWhenTheDesktopIsDark) {
  Settle();
  tls->Serve("/page", "page");
  // The start page failed here: the failed page, light.
  const auto colours = [&](const char* selector) {
    return EvalScript(w.Browser().View(),
                      std::string("(s => s.color + ' on ' + s.backgroundColor)(getComputedStyle("
                                  "document.querySelector('") +
                          selector + "')))");
  };
  EXPECT_EQ(colours("body"), "rgb(34, 34, 34) on rgb(255, 255, 255)");
  auto settings = Gtk::Settings::get_default();
  settings->property_gtk_application_prefer_dark_theme() = true;
  EXPECT_TRUE(RunUntil([&] { return colours("body") == "rgb(232, 232, 232) on rgb(30, 30, 30)"; }))
      << colours("body");
  OpenRefused();
  EXPECT_EQ(colours("body"), "rgb(232, 232, 232) on rgb(30, 30, 30)");
  EXPECT_EQ(colours("button"), "rgb(242, 242, 242) on rgb(60, 60, 60)");
  settings->property_gtk_application_prefer_dark_theme() = false;
  EXPECT_TRUE(RunUntil([&] { return colours("body") == "rgb(34, 34, 34) on rgb(255, 255, 255)"; }));
}

// One notch of the wheel (or a touchpad's smooth `dy`) over the middle of a widget.
void Wheel(GtkWidget* widget, GdkScrollDirection direction, guint state, double dy = 0) {
  GdkWindow* window = gtk_widget_get_window(widget);
  GdkEvent* event = PointerEvent(window, GDK_SCROLL, gdk_window_get_width(window) / 2.0,
                                 gdk_window_get_height(window) / 2.0, state);
  event->scroll.direction = direction;
  event->scroll.delta_y = dy;
  Put(event);
}

// The browser area of the window: the find bar, the zoom, printing, the link
// preview, on a page of known text and links.
class BrowserArea : public MainWindow {
 protected:
  static constexpr int LinkTop = 100, LongLinkTop = 200;

  BrowserArea() {
    LongPath = "/" + std::string(400, 'x');
    server.Serve("/fruit",
                 "<!doctype html><body style='margin:0'>"
                 "<script>let keys = 0;"
                 "addEventListener('keydown', e => document.title = ++keys + ' ' + e.key)</script>"
                 "<p id=text style='margin:0'>apple banana apple cherry apple</p>"
                 "<a href='/a' style='position:absolute;left:0;top:" +
                     std::to_string(LinkTop) +
                     "px;width:200px;height:40px'>short</a>"
                     "<a href='" +
                     LongPath + "' style='position:absolute;left:0;top:" +
                     std::to_string(LongLinkTop) + "px;width:200px;height:40px'>long</a></body>");
  }
  // The page loaded, and the focus in it.
  void Load() {
    Settle();
    Open("/fruit");
    gtk_widget_grab_focus(View());
    ASSERT_EQ(w.Window().get_focus(), Glib::wrap(View()));
  }
  GtkWidget* View() { return w.Browser().Widget(); }
  Gtk::Widget& ViewWidget() { return *Glib::wrap(View()); }
  TFindBar& Bar() { return w.PageArea().FindBar(); }
  bool Counts(const std::string& text) {
    return RunUntil([&] { return Bar().CountLabel().get_text() == text; });
  }
  std::string StatusText() { return w.Get<Gtk::Label>("StatusBar1Panel").get_text(); }
  // Runs a script in the page and returns its result as text: what the
  // page's process told before has arrived and been handled by then.
  std::string Eval(const char* script) { return EvalScript(w.Browser().View(), script); }
  // Where the page's selection begins in its text, and what it holds: the
  // engine selects the match it finds.
  std::string Selection() { return Eval("getSelection().anchorOffset + ':' + getSelection()"); }
  // The keys the page was given, as its title counts them.
  std::string PageKeys() {
    const char* title = webkit_web_view_get_title(w.Browser().View());
    return title ? title : "";
  }
  bool Selects(const std::string& selection) {
    return RunUntil([&] { return Selection() == selection; });
  }
  // What the link preview shows of the server's `path`: its site first.
  std::string Shown(const std::string& path) {
    return server.Url(path).substr(std::string_view("http://").size());
  }

  std::string LongPath;
};

TEST_F(BrowserArea, CtrlFFindsAsTypedCountsTheMovesAndEscapeGivesThePageTheFocusBack) {
  Load();
  // From anywhere in the window, the address box too.
  Entry().grab_focus();
  SendKey(Entry(), GDK_KEY_f, GDK_CONTROL_MASK);
  EXPECT_TRUE(Bar().get_visible());
  EXPECT_EQ(w.Window().get_focus(), &Bar().Entry());
  SendKey(Bar().Entry(), GDK_KEY_Escape);
  ASSERT_FALSE(Bar().get_visible());
  gtk_widget_grab_focus(View());

  SendKey(ViewWidget(), GDK_KEY_f, GDK_CONTROL_MASK);
  ASSERT_TRUE(Bar().get_visible());
  EXPECT_EQ(w.Window().get_focus(), &Bar().Entry());
  // Between the page and the status bar.
  int x = 0, barY = 0, statusY = 0, viewY = 0;
  // Once laid out again: the page gives up the bar's room.
  EXPECT_TRUE(RunUntil([&] {
    Bar().translate_coordinates(w.Window(), 0, 0, x, barY);
    w.Get<Gtk::Widget>("StatusBar1").translate_coordinates(w.Window(), 0, 0, x, statusY);
    ViewWidget().translate_coordinates(w.Window(), 0, ViewWidget().get_allocated_height(), x,
                                       viewY);
    return Bar().get_allocated_height() > 1 && barY >= viewY;
  })) << barY
      << " " << viewY;
  EXPECT_LT(barY, statusY);

  TypeText(Bar().Entry(), "apple");
  EXPECT_TRUE(Counts("1 из 3"));
  EXPECT_TRUE(Selects("0:apple"));
  // Enter, Shift+Enter and the buttons move; the count goes round the ends
  // where the engine does, and the text keeps the focus.
  const struct {
    std::function<void()> move;
    const char *count, *at;
  } moves[] = {
      {[&] { SendKey(Bar().Entry(), GDK_KEY_Return); }, "2 из 3", "13:apple"},
      {[&] { SendKey(Bar().Entry(), GDK_KEY_Return, GDK_SHIFT_MASK); }, "1 из 3", "0:apple"},
      {[&] { SendKey(Bar().Entry(), GDK_KEY_Return, GDK_SHIFT_MASK); }, "3 из 3", "26:apple"},
      {[&] { SendKey(Bar().Entry(), GDK_KEY_KP_Enter); }, "1 из 3", "0:apple"},
      {[&] { ClickButton(Bar().PreviousButton()); }, "3 из 3", "26:apple"},
      {[&] { ClickButton(Bar().NextButton()); }, "1 из 3", "0:apple"},
      {[&] { ClickButton(Bar().NextButton()); }, "2 из 3", "13:apple"},
  };
  for (const auto& m : moves) {
    m.move();
    EXPECT_TRUE(Counts(m.count)) << m.count << " " << m.at;
    EXPECT_TRUE(Selects(m.at)) << m.count << " " << m.at;
  }
  EXPECT_EQ(w.Window().get_focus(), &Bar().Entry());

  // A longer text starts at its first match, wherever the last one was.
  TypeText(Bar().Entry(), " ");
  EXPECT_TRUE(Counts("1 из 2"));
  EXPECT_TRUE(Selects("0:apple "));
  // Letter case does not count.
  Bar().Entry().select_region(0, -1);
  TypeText(Bar().Entry(), "CHERRY");
  EXPECT_TRUE(Counts("1 из 1"));
  TypeText(Bar().Entry(), "s");
  EXPECT_TRUE(Counts("Не найдено"));

  const std::string status = StatusText();
  SendKey(Bar().Entry(), GDK_KEY_Escape);
  EXPECT_FALSE(Bar().get_visible());
  EXPECT_EQ(w.Window().get_focus(), Glib::wrap(View()));
  EXPECT_EQ(StatusText(), status);

  // Ctrl+F on another layout: the key that bears F. The text is kept, selected.
  SendKeyWithCode(ViewWidget(), GDK_KEY_Cyrillic_a, KeyCodeOf(ViewWidget(), GDK_KEY_f),
                  GDK_CONTROL_MASK);
  ASSERT_TRUE(Bar().get_visible());
  EXPECT_EQ(Bar().Entry().get_text(), "CHERRYs");
  int start = 0, end = 0;
  EXPECT_TRUE(Bar().Entry().get_selection_bounds(start, end));
  EXPECT_EQ(end - start, 7);

  // Typed over, and opened again on the text it was at: the count and the
  // page start over at the first match.
  TypeText(Bar().Entry(), "apple");
  EXPECT_TRUE(Counts("1 из 3"));
  SendKey(Bar().Entry(), GDK_KEY_Return);
  EXPECT_TRUE(Counts("2 из 3"));
  EXPECT_TRUE(Selects("13:apple"));
  // Escape on a button of the bar too.
  Bar().NextButton().grab_focus();
  SendKey(Bar().NextButton(), GDK_KEY_Escape);
  EXPECT_FALSE(Bar().get_visible());
  EXPECT_EQ(w.Window().get_focus(), Glib::wrap(View()));
  SendKey(ViewWidget(), GDK_KEY_f, GDK_CONTROL_MASK);
  EXPECT_TRUE(Counts("1 из 3"));
  EXPECT_TRUE(Selects("0:apple"));
}

// Keys typed on the X keyboard, to the window with the input focus.
TEST_F(BrowserArea, ThePagesKeysRunTheWindowsCommandsAndTheBoxIsAKeyAway) {
  server.Stall("/slow");
  Settle();
  Open("/a");
  Load();
  ASSERT_TRUE(RunUntil([&] { return w.Window().is_active(); }));
  // Handled by the time it returns.
  auto press = [](guint key, guint mods = 0) {
    Type(key, GdkModifierType(mods));
    Drain();
  };
  auto requestsOf = [&](const std::string& path) {
    return std::count(server.Requests().begin(), server.Requests().end(), path);
  };
  // Reload is the Refresh button's: the box's address once more.
  for (auto [key, mods] : {std::pair{GDK_KEY_F5, 0}, {GDK_KEY_r, GDK_CONTROL_MASK}}) {
    const auto before = requestsOf("/fruit");
    press(key, mods);
    EXPECT_TRUE(RunUntil([&] { return requestsOf("/fruit") > before && AtRest(); }))
        << gdk_keyval_name(key);
  }
  // Back and Forward walk the window's history, as its buttons do.
  press(GDK_KEY_Left, GDK_MOD1_MASK);
  EXPECT_TRUE(ShowsAddress(server.Url("/a")));
  EXPECT_EQ(Entry().get_text(), server.Url("/a"));
  ASSERT_TRUE(RunUntil([&] { return AtRest(); }));
  gtk_widget_grab_focus(View());
  press(GDK_KEY_Right, GDK_MOD1_MASK);
  EXPECT_TRUE(ShowsAddress(server.Url("/fruit")));
  ASSERT_TRUE(RunUntil([&] { return AtRest(); }));
  EXPECT_EQ(PageKeys(), "");
  // At rest, Escape is the page's; during a load it stops the load.
  gtk_widget_grab_focus(View());
  press(GDK_KEY_Escape);
  EXPECT_TRUE(RunUntil([&] { return PageKeys() == "1 Escape"; })) << PageKeys();
  Entry().grab_focus();
  Entry().set_text(server.Url("/slow"));
  SendKey(Entry(), GDK_KEY_Return);
  ASSERT_TRUE(RunUntil([&] { return requestsOf("/slow") > 0; }));
  ASSERT_TRUE(webkit_web_view_is_loading(w.Browser().View()));
  gtk_widget_grab_focus(View());
  press(GDK_KEY_Escape);
  EXPECT_TRUE(RunUntil([&] { return AtRest(); }));

  // The address box with all its text selected, from the page and the find
  // bar alike.
  const struct {
    guint key, mods;
    bool fromBar;
  } toBox[] = {{GDK_KEY_l, GDK_CONTROL_MASK, false},
               {GDK_KEY_d, GDK_MOD1_MASK, false},
               {GDK_KEY_F6, 0, true}};
  for (const auto& k : toBox) {
    gtk_widget_grab_focus(View());
    if (k.fromBar) {
      press(GDK_KEY_f, GDK_CONTROL_MASK);
      ASSERT_EQ(w.Window().get_focus(), &Bar().Entry());
    }
    press(k.key, k.mods);
    EXPECT_EQ(w.Window().get_focus(), &Entry()) << gdk_keyval_name(k.key);
    int start = -1, end = -1;
    EXPECT_TRUE(Entry().get_selection_bounds(start, end)) << gdk_keyval_name(k.key);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, Entry().get_text_length());
  }
  // In the box itself Alt+Left is nobody's.
  const size_t before = server.Requests().size();
  press(GDK_KEY_Left, GDK_MOD1_MASK);
  ExpectNothingOpened(before);
  // With the bands hidden there is no box to go to: the page has the key.
  ToggleMenuItem("Toolbar3");
  gtk_widget_grab_focus(View());
  press(GDK_KEY_l, GDK_CONTROL_MASK);
  EXPECT_EQ(w.Window().get_focus(), Glib::wrap(View()));
}

TEST_F(BrowserArea, CtrlKeysAndTheWheelStepTheZoomOfTheWindowForTheRun) {
  Load();
  WebKitWebView* view = w.Browser().View();
  // The zoom keys never reach the page; the others do, counted in its title.
  const struct {
    guint key, mods;
    double level;
    const char* page;
  } keys[] = {
      {GDK_KEY_plus, GDK_CONTROL_MASK | GDK_SHIFT_MASK, 1.1, nullptr},
      {GDK_KEY_equal, GDK_CONTROL_MASK, 1.25, nullptr},
      {GDK_KEY_KP_Add, GDK_CONTROL_MASK, 1.5, nullptr},
      {GDK_KEY_minus, GDK_CONTROL_MASK, 1.25, nullptr},
      {GDK_KEY_KP_Subtract, GDK_CONTROL_MASK, 1.1, nullptr},
      {GDK_KEY_0, GDK_CONTROL_MASK, 1.0, nullptr},
      {GDK_KEY_minus, GDK_CONTROL_MASK, 0.9, nullptr},
      {GDK_KEY_minus, GDK_CONTROL_MASK, 0.8, nullptr},
      {GDK_KEY_plus, 0, 0.8, "1 +"},
      {GDK_KEY_minus, GDK_CONTROL_MASK | GDK_MOD1_MASK, 0.8, "2 -"},
      {GDK_KEY_KP_0, GDK_CONTROL_MASK, 1.0, nullptr},
  };
  for (const auto& k : keys) {
    SendKey(ViewWidget(), k.key, k.mods);
    EXPECT_NEAR(webkit_web_view_get_zoom_level(view), k.level, 1e-3)
        << gdk_keyval_name(k.key) << " " << k.mods;
    if (k.page) {
      EXPECT_TRUE(RunUntil([&] { return PageKeys() == k.page; })) << PageKeys();
    }
  }
  // The engine hands the keys the page left back to the window, to the
  // control then focused: they are back before the focus moves on.
  Eval("0");
  EXPECT_EQ(PageKeys(), "2 -");
  const struct {
    GdkScrollDirection direction;
    guint mods;
    double dy, level;
  } wheel[] = {
      {GDK_SCROLL_UP, GDK_CONTROL_MASK, 0, 1.1},
      {GDK_SCROLL_UP, GDK_CONTROL_MASK, 0, 1.25},
      {GDK_SCROLL_DOWN, GDK_CONTROL_MASK, 0, 1.1},
      {GDK_SCROLL_DOWN, 0, 0, 1.1},
      {GDK_SCROLL_SMOOTH, GDK_CONTROL_MASK, -0.5, 1.1},
      {GDK_SCROLL_SMOOTH, GDK_CONTROL_MASK, -0.5, 1.25},
      {GDK_SCROLL_SMOOTH, GDK_CONTROL_MASK, 2, 1.0},
  };
  for (const auto& s : wheel) {
    Wheel(View(), s.direction, s.mods, s.dy);
    EXPECT_NEAR(webkit_web_view_get_zoom_level(view), s.level, 1e-3)
        << s.direction << " " << s.mods << " " << s.dy;
  }
  // Kept from page to page in the window.
  SendKey(ViewWidget(), GDK_KEY_plus, GDK_CONTROL_MASK);
  Entry().grab_focus();
  Open("/a");
  EXPECT_NEAR(webkit_web_view_get_zoom_level(view), 1.1, 1e-3);
  // The keys act from the find bar too.
  gtk_widget_grab_focus(View());
  SendKey(ViewWidget(), GDK_KEY_f, GDK_CONTROL_MASK);
  ASSERT_EQ(w.Window().get_focus(), &Bar().Entry());
  SendKey(Bar().Entry(), GDK_KEY_0, GDK_CONTROL_MASK);
  EXPECT_NEAR(webkit_web_view_get_zoom_level(view), 1.0, 1e-3);
  EXPECT_EQ(Bar().Entry().get_text(), "");
}

TEST_F(BrowserArea, TheLinkUnderThePointerShowsItsAddressOverThePageAndNotInTheStatusBar) {
  Load();
  Gtk::Label& preview = w.PageArea().LinkPreview().Label();
  Gtk::Overlay& page = w.PageArea().LinkPreview().Overlay();
  const std::string status = StatusText();
  ASSERT_EQ(status, server.Url("/fruit"));
  EXPECT_FALSE(preview.get_visible());

  MovePointer(View(), 50, LinkTop + 20);
  ASSERT_TRUE(RunUntil([&] { return preview.get_visible() && preview.get_text() == Shown("/a"); }));
  // At the bottom-left of the page, once laid out.
  EXPECT_TRUE(RunUntil([&] {
    int x = -1, y = -1;
    preview.translate_coordinates(page, 0, 0, x, y);
    return preview.get_mapped() && x == 0 &&
           y + preview.get_allocated_height() == page.get_allocated_height();
  }));
  EXPECT_EQ(StatusText(), status);

  MovePointer(View(), 400, LinkTop + 20);
  EXPECT_TRUE(RunUntil([&] { return !preview.get_visible(); }));
  EXPECT_EQ(StatusText(), status);

  // A long address is cut short, within the page.
  MovePointer(View(), 50, LongLinkTop + 20);
  ASSERT_TRUE(RunUntil([&] {
    return preview.get_visible() &&
           preview.get_text() == Shown(LongPath.substr(0, MaxLinkRestChars)) + "…";
  }));
  EXPECT_TRUE(RunUntil([&] {
    return preview.get_mapped() && pango_layout_is_ellipsized(preview.get_layout()->gobj()) &&
           preview.get_allocated_width() < page.get_allocated_width();
  }));
  MovePointer(View(), 400, LongLinkTop + 20);
  EXPECT_TRUE(RunUntil([&] { return !preview.get_visible(); }));
  EXPECT_EQ(StatusText(), status);

  // Onto a link and straight out of the page: the page's answer to the move
  // comes after the pointer has gone, and shows nothing.
  for (GdkEventType type : {GDK_MOTION_NOTIFY, GDK_LEAVE_NOTIFY}) {
    GdkEvent* event = PointerEvent(gtk_widget_get_window(View()), type, 50, LinkTop + 20, 0);
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  Eval("0");
  Flush();
  EXPECT_FALSE(preview.get_visible());
  // Back in, the links show again. Off the link first and the page's answer
  // awaited: the engine tells only of a change of what is under the pointer.
  Put(PointerEvent(gtk_widget_get_window(View()), GDK_ENTER_NOTIFY, 400, LinkTop + 20, 0));
  MovePointer(View(), 400, LinkTop + 20);
  Eval("0");
  MovePointer(View(), 50, LinkTop + 20);
  EXPECT_TRUE(RunUntil([&] { return preview.get_visible(); }));
}

// The window process's resident memory, in KiB.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  return -1;
}

TEST_F(BrowserArea, ThePreviewShowsALinksOwnSiteFirstAndAHugeLinkCostsTheWindowNothing) {
  const std::string site = Shown("/");
  // A name longer than the preview's share of the page.
  const std::string longSite =
      "a-very-long-name-of-a-site-that-is-not-the-bank-whatever-it-says-before-it.evil.test";
  server.Serve(
      "/tricks",
      "<!doctype html><body style='margin:0'><a href='http://www.bank.test-secure-login:"
      "xxx@" +
          longSite + "/" + std::string(300, 'p') +
          "/bank.test/login.html' style='position:absolute;left:0;top:" + std::to_string(LinkTop) +
          "px;width:200px;height:40px'>bank</a>"
          "<a id=huge style='position:absolute;left:0;top:" +
          std::to_string(LongLinkTop) +
          "px;width:200px;height:40px'>huge</a>"
          "<script>huge.href = '/' + 'x'.repeat(2 << 20)</script></body>");
  Settle();
  Open("/tricks");
  Gtk::Label& preview = w.PageArea().LinkPreview().Label();
  // The real pointer, over the view's points.
  int left = 0, top = 0;
  gdk_window_get_origin(gtk_widget_get_window(View()), &left, &top);
  const auto hover = [&](int x, int y) {
    yikes::test::MovePointer(left + x, top + y);
    Flush();
  };

  // The user-info posing as the bank is dropped; the site shows whole,
  // wider than the preview's share of the page, and the path is cut at its
  // end.
  hover(50, LinkTop + 20);
  ASSERT_TRUE(RunUntil([&] { return preview.get_visible(); }));
  const std::string text = preview.get_text();
  EXPECT_TRUE(text.starts_with(longSite + "/ppp")) << text;
  EXPECT_EQ(preview.get_ellipsize(), Pango::ELLIPSIZE_END);
  int siteWidth = 0, siteHeight = 0;
  preview.create_pango_layout(longSite + "…")->get_pixel_size(siteWidth, siteHeight);
  const int room = w.PageArea().LinkPreview().Overlay().get_allocated_width();
  ASSERT_GT(siteWidth, room * 0.6);
  EXPECT_TRUE(RunUntil([&] {
    return preview.get_mapped() && pango_layout_is_ellipsized(preview.get_layout()->gobj()) &&
           preview.get_allocated_width() >= siteWidth && preview.get_allocated_width() <= room;
  }));
  hover(400, LinkTop + 20);
  ASSERT_TRUE(RunUntil([&] { return !preview.get_visible(); }));

  // A link of 2 MB, hovered again and again: its site first, a few hundred
  // characters shown, and the window's memory much as it was.
  Drain();
  const long before = ResidentKiB();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    hover(50, LongLinkTop + 20);
    ASSERT_TRUE(RunUntil([&] { return preview.get_visible(); }));
    const std::string text = preview.get_text();
    EXPECT_TRUE(text.starts_with(site + "xxx")) << text.substr(0, 80);
    EXPECT_LE(g_utf8_strlen(text.c_str(), -1), 300);
    Drain();
    EXPECT_LT(ResidentKiB() - before, 64 * 1024);
    hover(400, LongLinkTop + 20);
    ASSERT_TRUE(RunUntil([&] { return !preview.get_visible(); }));
  }
}

TEST_F(BrowserArea, CtrlPOpensThePrintDialogOverTheWindowAndEscapeCancelsIt) {
  Load();
  const std::string status = StatusText();
  SendKey(ViewWidget(), GDK_KEY_p, GDK_CONTROL_MASK);
  TPrintDialog& print = w.PageArea().PrintDialog();
  ASSERT_TRUE(RunUntil([&] { return print.Window() != nullptr && print.Window()->get_mapped(); }));
  Gtk::PrintUnixDialog& dialog = *print.Window();
  EXPECT_EQ(dialog.get_title(), "Печать страницы 127.0.0.1");
  // Over the window, which stays free: the user may close it meanwhile.
  EXPECT_EQ(dialog.get_transient_for(), &w.Window());
  EXPECT_FALSE(dialog.get_modal());
  bool byEscape = false;
  dialog.signal_response().connect(
      [&](int response) { byEscape = response == Gtk::RESPONSE_DELETE_EVENT; });
  SendKey(dialog, GDK_KEY_Escape);
  EXPECT_TRUE(byEscape);
  EXPECT_EQ(print.Window(), nullptr);
  // The window goes on as before.
  Drain();
  for (Gtk::Window* top : Gtk::Window::list_toplevels())
    EXPECT_FALSE(top->get_visible() && top != &w.Window()) << top->get_title();
  EXPECT_EQ(StatusText(), status);
  gtk_widget_grab_focus(View());
  SendKey(ViewWidget(), GDK_KEY_f, GDK_CONTROL_MASK);
  EXPECT_TRUE(Bar().get_visible());
}

// A form that asks before it is left; the engine lets it ask only once the
// user has acted in it.
const char* FormPage =
    "<title>form</title><body style='margin:0'>"
    "<textarea id=t style='width:100%;height:100%;border:0'></textarea><script>"
    "onbeforeunload=function(e){e.preventDefault();return e.returnValue='?'}</script>";

TEST(LeavePage, EveryWayOutOfATypedFormAsksAndEachAnswerDoesWhatItSays) {
  enum class Way { Typed, LinkButton, Back, AltF4, Exit };
  const struct {
    const char* name;
    Way way;
    bool typed = true;  // else the page is never touched and asks nothing
    const char* path = "/form";
  } cases[] = {
      {"typed address", Way::Typed},
      {"link button", Way::LinkButton},
      {"Back", Way::Back},
      {"Alt+F4", Way::AltF4},
      {"Выход", Way::Exit},
      {"untouched, typed address", Way::Typed, false},
      {"untouched, Alt+F4", Way::AltF4, false},
      // Not waited on: the user goes, unasked.
      {"endless leave handler, typed address", Way::Typed, false, "/endless"},
      {"endless leave handler, Alt+F4", Way::AltF4, false, "/endless"},
  };
  TestServer server;
  server.Serve("/a", "a");
  server.Serve("/next", "next");
  server.Serve("/form", FormPage);
  server.Serve("/endless",
               "<title>endless</title><script>onbeforeunload=function(){for(;;);}</script>");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = GtkMainForm::Create();
    GtkMainForm& w = *form;
    LoadWatch loads{w.Browser().View()};
    WebKitWebView* view = w.Browser().View();
    Gtk::Entry& box = w.URLs().Entry();
    const auto status = [&] { return w.Get<Gtk::Label>("StatusBar1Panel").get_text(); };
    const auto atRest = [&](const std::string& url) {
      return RunUntil([&] {
        return !webkit_web_view_is_loading(view) && w.StopImageIndex() == StopImageIdle &&
               box.get_text() == url && status() == url;
      });
    };
    const auto open = [&](const std::string& url) {
      ASSERT_TRUE(RunUntil([&] { return w.Window().is_active(); }));
      box.set_text(url);
      box.grab_focus();
      Type(GDK_KEY_Return);
    };
    // The start page's error page first: a page opened before it shows can
    // be lost to it.
    ASSERT_TRUE(RunUntil([&] { return loads.Shown() > 0; }));
    open(server.Url("/a"));
    ASSERT_TRUE(atRest(server.Url("/a")));
    const std::string page = server.Url(c.path);
    open(page);
    ASSERT_TRUE(atRest(page));
    const auto text = [&] { return EvalScript(view, "document.getElementById('t').value"); };
    if (c.typed) {
      Click(*Glib::wrap(w.Browser().Widget()));
      ASSERT_TRUE(RunUntil([&] { return EvalScript(view, "document.activeElement.id") == "t"; }));
      Type(GDK_KEY_h);
      Type(GDK_KEY_i);
      ASSERT_TRUE(RunUntil([&] { return text() == "hi"; }));
    }
    const std::string target = c.way == Way::Typed        ? server.Url("/next")
                               : c.way == Way::LinkButton ? YandexAddress
                               : c.way == Way::Back       ? server.Url("/a")
                                                          : "";
    const auto leave = [&] {
      ASSERT_TRUE(RunUntil([&] { return w.Window().is_active(); }));
      switch (c.way) {
        case Way::Typed:
          open(target);
          break;
        case Way::LinkButton:
          Click(w.Get<Gtk::ToolButton>("ToolButton6"));
          break;
        case Way::Back:
          Click(w.Get<Gtk::ToolButton>("BackBtn"));
          break;
        case Way::AltF4:
          Type(GDK_KEY_F4, GDK_MOD1_MASK);
          break;
        case Way::Exit: {
          Click(w.Get<Gtk::MenuItem>("File1"));
          Gtk::MenuItem& exit = w.Get<Gtk::MenuItem>("Exit1");
          ASSERT_TRUE(
              RunUntil([&] { return exit.get_mapped() && exit.get_allocated_width() > 1; }));
          Click(exit);
          break;
        }
      }
    };
    const bool closes = target.empty();
    for (const bool go : {false, true}) {
      if (!c.typed && !go) continue;
      SCOPED_TRACE(go ? "«Уйти со страницы»" : "«Остаться на странице»");
      const size_t requests = server.Requests().size();
      leave();
      if (c.typed) {
        Gtk::Dialog* dialog = nullptr;
        ASSERT_TRUE(RunUntil([&] {
          auto shown = w.PageArea().Dialogs().Windows();
          dialog = shown.empty() ? nullptr : shown.back();
          return dialog != nullptr && dialog->is_active();
        }));
        EXPECT_EQ(dialog->get_title(), "Сообщение страницы 127.0.0.1");
        auto* button = dynamic_cast<Gtk::Button*>(
            dialog->get_widget_for_response(go ? Gtk::RESPONSE_OK : Gtk::RESPONSE_CANCEL));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->get_label(), go ? "Уйти со страницы" : "Остаться на странице");
        Click(*button);
      }
      if (!go) {
        // The page and its text as they were, named again; nothing asked for.
        EXPECT_TRUE(atRest(page)) << box.get_text() << " / " << status();
        Drain();
        EXPECT_EQ(box.get_text(), page);
        EXPECT_TRUE(w.Window().get_visible());
        EXPECT_EQ(webkit_web_view_get_uri(view), page);
        EXPECT_EQ(text(), "hi");
        EXPECT_EQ(server.Requests().size(), requests);
        continue;
      }
      if (closes) {
        EXPECT_TRUE(RunUntil([&] { return !w.Window().get_visible(); }));
      } else {
        EXPECT_TRUE(atRest(target)) << box.get_text() << " / " << status();
        EXPECT_NE(webkit_web_view_get_uri(view), page);
      }
      EXPECT_TRUE(w.PageArea().Dialogs().Windows().empty());
    }
  }
}

}  // namespace
}  // namespace yikes::test
