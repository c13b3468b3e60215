#pragma once
// Driving GTK as a user would: key presses queued as GDK events, so they
// pass through GDK's event handling, GTK's key routing and the focused
// control's own handlers; and waits for what the loop and the engine have
// still to do.
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

namespace yikes::test {

// Presses and releases a key on the toplevel window of `widget`.
void SendKey(Gtk::Widget& widget, guint keyval, guint modifiers = 0);
// The same with the key's code given: a key of another layout, such as
// Cyrillic_a on the key that bears F.
void SendKeyWithCode(Gtk::Widget& widget, guint keyval, guint16 code, guint modifiers = 0);
// The code of the key that gives `keyval` on the keyboard as it is set.
guint16 KeyCodeOf(Gtk::Widget& widget, guint keyval);
// Types each character of a text as key presses.
void TypeText(Gtk::Widget& widget, const std::string& text);
// A pointer event to a window at (x, y) of it, as the X server's would come
// (for Put, or for gtk_main_do_event where GDK's queue may drop it).
GdkEvent* PointerEvent(GdkWindow* window, GdkEventType type, double x, double y, guint state);
// Queues an event through GDK's event handling, frees it and lets the loop
// dispatch it.
void Put(GdkEvent* event);
// The window that takes a windowless widget's pointer events, such as a
// button's, among the windows under `under`.
GdkWindow* InputWindowOf(GdkWindow* under, GtkWidget* widget);
// A click in the middle of a button, to its own input window.
void ClickButton(Gtk::Button& button);
// The colour of a widget's pixel at (x, y) as it draws itself now, 0xRRGGBB.
guint32 PixelAt(GtkWidget* widget, int x, int y);
// Runs a script in the page; its result as text, or "" on failure. What the
// page's process told before has arrived and been handled once this returns.
std::string EvalScript(WebKitWebView* view, const std::string& script);
// Lets the main loop dispatch what is pending (and runs idle work).
void Flush();
// Runs the main loop until all it holds, the X server's answers to what was
// asked of it and the idle work at the lowest priority included, is handled:
// what anything before queued has happened by then.
void Drain();
// While `during` runs a nested loop (a modal box), `inside` is called once a
// toplevel with the title appears; returns whether it appeared.
bool WhileModal(const std::string& title, const std::function<void()>& during,
                const std::function<void(Gtk::Window&)>& inside);

// The names in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& dir);
// A file's bytes, or "<none>".
std::string Contents(const std::string& path);
// The whole screen as a PNG named `name` in the folder $YIKES_SCREENSHOTS,
// when that is set: for a person to look at, never compared.
void SaveScreenshot(const std::string& name);

// The widget's pixels as the screen shows them (a page the engine painted
// with GL or without alike), as packed RGB rows; empty when unreadable.
struct TShot {
  int Width = 0, Height = 0;
  std::vector<guint32> Rgb;  // row by row, 0xRRGGBB
  guint32 At(int x, int y) const { return Rgb[static_cast<size_t>(y) * Width + x]; }
  bool operator==(const TShot&) const = default;
};
TShot ShotOf(GtkWidget* widget);

// What a web view's loads did, as its load-changed signal tells.
class LoadWatch {
 public:
  explicit LoadWatch(WebKitWebView* view);
  ~LoadWatch();
  LoadWatch(const LoadWatch&) = delete;
  LoadWatch& operator=(const LoadWatch&) = delete;

  // Loads that showed a page: committed, then finished. A failed load
  // commits nothing; the error page shown for it does.
  int Shown() const { return Shown_; }
  // Called on each change, after the handlers connected before.
  std::function<void(WebKitLoadEvent)> OnChange;

 private:
  static void Changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);

  WebKitWebView* View_;
  gulong Id_;
  bool Committed_ = false;
  int Shown_ = 0;
};

}  // namespace yikes::test
