// The whole program on a Wayland compositor (weston, headless) with no X
// display: its windows come up with their sizes and the keyboard, and keys
// and clicks from the compositor's seat reach them (tests/FakeInput.h).
#include <gdk/gdkwayland.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "about/AboutDialog.h"
#include "app/Application.h"
#include "main/GtkMainForm.h"
#include "page/PopupWindow.h"
#include "support/TypingGuard.h"
#include "tests/FakeInput.h"
#include "tests/GtkTestKit.h"
#include "tests/TestServer.h"

namespace yikes::test {
namespace {

// Runs the program; `script` runs from its loop once the main window is on
// screen with the keyboard and its start page has come, and the run then
// ends as the user ends it.
void RunProgram(const std::function<void(GtkMainForm&)>& script) {
  TApplication app;
  std::unique_ptr<LoadWatch> loads;
  app.OnCreated = [&] {
    GtkMainForm& w = *app.MainForm();
    loads = std::make_unique<LoadWatch>(w.Browser().View());
    Glib::signal_idle().connect_once(
        [&] {
          // The start page fails here (no name resolves); its error page
          // loads after it: a page opened before that could be lost to it.
          if (RunUntil([&] { return w.has_toplevel_focus() && loads->Shown() > 0; }))
            script(w);
          else
            ADD_FAILURE() << "the main window never came up with the keyboard";
          // A script that failed half way still ends the run.
          if (w.get_visible()) w.Form().Exit1Click();
        },
        Glib::PRIORITY_LOW);
  };
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.MainForm(), nullptr);
}

// A window of the compositor's, mapped, at least as large as it asks.
void ExpectShown(Gtk::Window& window) {
  SCOPED_TRACE(window.get_title());
  ASSERT_TRUE(window.get_mapped());
  EXPECT_TRUE(GDK_IS_WAYLAND_WINDOW(window.get_window()->gobj()));
  Gtk::Requisition least, natural;
  window.get_preferred_size(least, natural);
  EXPECT_GT(least.width, 0);
  EXPECT_GE(window.get_allocated_width(), least.width);
  EXPECT_GE(window.get_allocated_height(), least.height);
}

// The size of a window's contents, without what the toolkit draws around
// them.
std::pair<int, int> SizeOf(Gtk::Window& window) {
  std::pair<int, int> size;
  window.get_size(size.first, size.second);
  return size;
}

std::string Title(WebKitWebView* view) {
  const char* title = webkit_web_view_get_title(view);
  return title ? title : "";
}

// The colour in the middle of a widget as it draws itself now, as 0xRRGGBB.
guint32 MiddleColour(GtkWidget* widget) {
  return PixelAt(widget, gtk_widget_get_allocated_width(widget) / 2,
                 gtk_widget_get_allocated_height(widget) / 2);
}

void TypeText(const std::string& text) {
  for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p))
    Type(gdk_unicode_to_keyval(g_utf8_get_char(p)));
}

// Types the address into the address box and opens it with Enter.
void Open(GtkMainForm& w, const std::string& url, const std::string& title) {
  Type(GDK_KEY_l, GDK_CONTROL_MASK);
  ASSERT_TRUE(RunUntil([&] { return w.get_focus() == &w.URLs().Entry(); }));
  TypeText(url);
  Type(GDK_KEY_Return);
  ASSERT_TRUE(RunUntil([&] { return Title(w.Browser().View()) == title; })) << url;
}

std::string Value(WebKitWebView* view) {
  return EvalScript(view, "document.getElementById('box').value");
}

// A page that is one text box as large as the view.
std::string BoxPage(const std::string& title) {
  return "<title>" + title +
         "</title><style>input{position:fixed;inset:0;width:100%;height:100%;"
         "background:#0080FF}</style>"
         "<input id=box>";
}

// A page that is one button as large as the view.
std::string ButtonPage(const std::string& title, const std::string& onclick) {
  return "<title>" + title +
         "</title><style>button{position:fixed;inset:0;width:100%;height:100%}</style>"
         "<button onclick=\"" +
         onclick + "\">button</button>";
}

TEST(Wayland, GdkTalksToTheCompositorWithAKeyboardAndAPointerAndNoXDisplay) {
  GdkDisplay* display = gdk_display_get_default();
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(GDK_IS_WAYLAND_DISPLAY(display)) << G_OBJECT_TYPE_NAME(display);
  EXPECT_EQ(g_getenv("DISPLAY"), nullptr);
  GdkSeat* seat = gdk_display_get_default_seat(display);
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(gdk_seat_get_capabilities(seat) & GDK_SEAT_CAPABILITY_ALL_POINTING,
            GDK_SEAT_CAPABILITY_POINTER);
  EXPECT_TRUE(gdk_seat_get_capabilities(seat) & GDK_SEAT_CAPABILITY_KEYBOARD);
}

TEST(Wayland, TheMainWindowShowsAndTakesKeysInItsControlsAndItsPage) {
  TestServer server;
  server.Serve("/box", BoxPage("box"));
  RunProgram([&](GtkMainForm& w) {
    ExpectShown(w);
    // Typed into the address box (a colon takes Shift), opened by Enter.
    Open(w, "127.0.0.1:" + std::to_string(server.Port()) + "/box", "box");
    // The engine paints the page into the window.
    WebKitWebView* view = w.Browser().View();
    EXPECT_TRUE(RunUntil([&] { return MiddleColour(GTK_WIDGET(view)) == 0x0080FF; }))
        << std::hex << MiddleColour(GTK_WIDGET(view));
    // Clicked into the page's text box and typed there.
    Click(*Glib::wrap(GTK_WIDGET(view)));
    // What the click did in the page before the keys: a user sees the
    // caret first.
    ASSERT_TRUE(RunUntil([&] { return EvalScript(view, "document.activeElement.id") == "box"; }));
    TypeText("Typed");
    ASSERT_TRUE(RunUntil([&] { return Value(view) == "Typed"; })) << Value(view);
    // The window's keys from the page: Ctrl+L to the address box, whose
    // text it selects, and what is typed then replaces it.
    Type(GDK_KEY_l, GDK_CONTROL_MASK);
    ASSERT_TRUE(RunUntil([&] { return w.get_focus() == &w.URLs().Entry(); }));
    TypeText("x");
    EXPECT_TRUE(RunUntil([&] { return w.URLs().Entry().get_text() == "x"; }))
        << w.URLs().Entry().get_text();
  });
}

TEST(Wayland, TheHelpMenuShowsTheAboutDialogOverTheWindowAndEnterClosesIt) {
  RunProgram([&](GtkMainForm& w) {
    TForm1* about = nullptr;
    bool focused = false;
    const bool shown = WhileModal(
        "О программе...",
        [&] {
          // The menu opened by a click, its first item chosen by keys; the
          // dialog's own loop runs until it closes.
          Click(w.Get<Gtk::MenuItem>("Help1"));
          ASSERT_TRUE(RunUntil([&] { return w.Get<Gtk::MenuItem>("About1").get_mapped(); }));
          Type(GDK_KEY_Down);
          Type(GDK_KEY_Return);
          RunUntil([&] { return about != nullptr && !about->get_visible(); });
        },
        [&](Gtk::Window& dialog) {
          about = dynamic_cast<TForm1*>(&dialog);
          ASSERT_NE(about, nullptr);
          ExpectShown(dialog);
          // As laid out: it cannot be resized.
          EXPECT_EQ(SizeOf(dialog), std::pair(417, 232));
          EXPECT_TRUE(dialog.get_modal());
          EXPECT_EQ(dialog.get_transient_for(), &w.Window());
          focused = RunUntil([&] { return dialog.has_toplevel_focus(); });
          Type(GDK_KEY_Return);
        });
    EXPECT_TRUE(shown);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(focused);
    EXPECT_FALSE(about->get_visible());
    EXPECT_EQ(about->ModalResult(), mrOk);
    // The keyboard back to the main window.
    EXPECT_TRUE(RunUntil([&] { return w.has_toplevel_focus(); }));
  });
}

TEST(Wayland, APageOpensADialogAndAWindowThatShowAndTakeKeys) {
  TestServer server;
  server.Serve("/alert", ButtonPage("alert", "alert('Hello'); document.title = 'answered'"));
  server.Serve("/opener", ButtonPage("opener", "window.open('/box', '', 'width=300,height=200')"));
  server.Serve("/box", BoxPage("box") + "<script>box.focus()</script>");
  RunProgram([&](GtkMainForm& w) {
    Gtk::Widget& page = *Glib::wrap(GTK_WIDGET(w.Browser().View()));
    {
      SCOPED_TRACE("script dialog");
      Open(w, server.Url("/alert"), "alert");
      Click(page);
      TScriptDialogs& dialogs = w.PageArea().Dialogs();
      ASSERT_TRUE(RunUntil([&] { return dialogs.Windows().size() == 1; }));
      Gtk::Dialog& dialog = *dialogs.Windows().front();
      ASSERT_TRUE(RunUntil([&] { return dialog.has_toplevel_focus(); }));
      ExpectShown(dialog);
      // Enter answers once the dialog has had the keyboard for a moment.
      RunFor(TTypingGuard::SettleUs / 1000 + 100);
      Type(GDK_KEY_Return);
      EXPECT_TRUE(RunUntil([&] { return Title(w.Browser().View()) == "answered"; }));
      EXPECT_TRUE(dialogs.Windows().empty());
    }
    {
      SCOPED_TRACE("page's window");
      ASSERT_TRUE(RunUntil([&] { return w.has_toplevel_focus(); }));
      Open(w, server.Url("/opener"), "opener");
      Click(page);
      TPopupList& popups = w.PageWindows().Popups;
      ASSERT_TRUE(RunUntil([&] { return popups.Windows().size() == 1; }));
      TPopupWindow& popup = *popups.Windows().front();
      ASSERT_TRUE(RunUntil([&] {
        return popup.has_toplevel_focus() && popup.get_title() == "127.0.0.1: box";
      })) << popup.get_title();
      ExpectShown(popup);
      // The size the page asked for.
      EXPECT_EQ(SizeOf(popup), std::pair(300, 200));
      TypeText("Popup");
      WebKitWebView* view = popup.Browser().View();
      EXPECT_TRUE(RunUntil([&] { return Value(view) == "Popup"; })) << Value(view);
      // Its own find bar, by the main window's keys.
      Type(GDK_KEY_f, GDK_CONTROL_MASK);
      EXPECT_TRUE(RunUntil([&] { return popup.PageArea().FindBar().get_visible(); }));
      // Nothing of it reached the main window.
      EXPECT_FALSE(w.PageArea().FindBar().get_visible());
      EXPECT_EQ(Title(w.Browser().View()), "opener");
    }
  });
}

}  // namespace
}  // namespace yikes::test
