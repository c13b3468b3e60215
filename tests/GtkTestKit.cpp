/*
 * Synthetic key and pointer events go into GDK's queue, and the default main loop is then run so
 * that their handlers have finished before a helper returns. Keys go to a toplevel's window and
 * reach whatever has the focus there, while pointer events go straight to the GdkWindow given.
 * Flush takes only what is ready now; Drain blocks until a lowest-priority marker runs, which is
 * why the screen-reading helpers call it first. The rest observes results: modal windows, page
 * loads, script answers, pixels and files. GTK must be initialised, and windows realised, before
 * events are sent.
 */
#include "tests/GtkTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/LaidOut.h"
#include "tests/TestServer.h"

namespace yikes::test {

// Takes the first of the keymap's entries for the keyval, and gives 0 when no key bears it. The
// event is still sent then, with hardware code 0.
guint16 KeyCodeOf(Gtk::Widget& widget, guint keyval) {
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  guint16 code = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(widget.get_display()->gobj()),
                                        keyval, &keys, &count) &&
      count > 0)
    code = static_cast<guint16>(keys[0].keycode);
  g_free(keys);
  return code;
}

void SendKey(Gtk::Widget& widget, guint keyval, guint modifiers) {
  SendKeyWithCode(widget, keyval, KeyCodeOf(widget, keyval), modifiers);
}

// Only the toplevel is taken from the widget, so the widget must hold the focus to receive the key
// itself. The toplevel must be realised, since its GdkWindow is used at once.
void SendKeyWithCode(Gtk::Widget& widget, guint keyval, guint16 code, guint modifiers) {
  Gtk::Widget* top = widget.get_toplevel();
  GdkWindow* window = top->get_window()->gobj();
  GdkDisplay* display = gdk_window_get_display(window);
  GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    // gdk_event_free drops a reference on the window, so the event needs one of its own.
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.state = modifiers;
    event->key.keyval = keyval;
    event->key.hardware_keycode = code;
    event->key.is_modifier = FALSE;
    gdk_event_set_device(event, keyboard);
    // GDK queues a copy, so this event is still ours to free.
    gdk_display_put_event(display, event);
    gdk_event_free(event);
    // Run inside the loop, so the press is handled before the release is even queued.
    Flush();
  }
}

// Steps by UTF-8 character, not by byte: a two-byte "é" makes one press and release. The text must
// be valid UTF-8. No modifier is set, so "A" arrives as the keyval for A without Shift in its
// state.
void TypeText(Gtk::Widget& widget, const std::string& text) {
  for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p))
    SendKey(widget, gdk_unicode_to_keyval(g_utf8_get_char(p)));
}

void Flush() {
  // One pass ends as soon as nothing is ready, so further passes pick up sources that become ready
  // just after. It never blocks, and a timeout that is not yet due is not waited for.
  for (int i = 0; i < 3; ++i)
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

void Drain() {
  // Waits until the X server has handled the requests sent so far, so the marker queued below
  // comes behind their effects.
  gdk_display_sync(gdk_display_get_default());
  // The idle callback writes to this local, which holds because the function cannot return before
  // the callback has run. A source of higher priority that is always ready would keep it from
  // returning.
  bool reached = false;
  // Below the lowest priority that the program uses.
  g_idle_add_full(
      G_PRIORITY_LOW + 1,
      [](gpointer done) {
        *static_cast<bool*>(done) = true;
        return G_SOURCE_REMOVE;
      },
      &reached, nullptr);
  while (!reached) g_main_context_iteration(nullptr, TRUE);
}

bool WhileModal(const std::string& title, const std::function<void()>& during,
                const std::function<void(Gtk::Window&)>& inside) {
  // Refers to the caller's arguments and lives on this stack frame, so the hook and the idle call
  // that point to it must both be gone before the return.
  struct Watch {
    const std::string& title;
    const std::function<void(Gtk::Window&)>& inside;
    bool seen = false;
    sigc::connection call;
  } watch{title, inside, false, {}};
  // Each window is looked at as it maps; the one sought is handed over from
  // the loop that shows it, once it is up.
  const guint map = g_signal_lookup("map", GTK_TYPE_WIDGET);
  const gulong hook = g_signal_add_emission_hook(
      map, 0,
      [](GSignalInvocationHint*, guint, const GValue* params, gpointer data) -> gboolean {
        auto* watch = static_cast<Watch*>(data);
        auto* object = static_cast<GObject*>(g_value_get_object(&params[0]));
        // TRUE keeps the hook installed, and `seen` limits the match to the first window with the
        // title, even if another one maps later.
        if (watch->seen || !GTK_IS_WINDOW(object)) return TRUE;
        const char* shown = gtk_window_get_title(GTK_WINDOW(object));
        if (shown == nullptr || watch->title != shown) return TRUE;
        watch->seen = true;
        Gtk::Window* window = Glib::wrap(GTK_WINDOW(object));
        watch->call = Glib::signal_idle().connect([watch, window] {
          watch->inside(*window);
          return false;
        });
        return TRUE;
      },
      &watch, nullptr);
  // Gives up on the box after a while, so a test fails instead of hanging.
  auto giveUp = Glib::signal_timeout().connect(
      [&] {
        // Answers each visible dialog, whatever its title, so a box opened on top of another
        // cannot keep the nested loop running. It fires once, after 10000 ms.
        for (Gtk::Window* w : Gtk::Window::list_toplevels())
          if (auto* d = dynamic_cast<Gtk::Dialog*>(w); d && d->get_visible())
            d->response(Gtk::RESPONSE_DELETE_EVENT);
        return false;
      },
      10000);
  during();
  g_signal_remove_emission_hook(map, hook);
  // If `during` returned before the idle call ran, `inside` is dropped here rather than called
  // with a dead `watch`. The result tells that the window mapped, not that `inside` ran.
  watch.call.disconnect();
  giveUp.disconnect();
  return watch.seen;
}

// A folder that cannot be opened gives an empty list. GLib leaves out "." and ".." and promises no
// order, hence the sort.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (GDir* d = g_dir_open(dir.c_str(), 0, nullptr)) {
    while (const char* name = g_dir_read_name(d)) names.emplace_back(name);
    g_dir_close(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Contents(const std::string& path) {
  gchar* data = nullptr;
  gsize size = 0;
  if (!g_file_get_contents(path.c_str(), &data, &size, nullptr)) return "<none>";
  std::string text(data, size);
  g_free(data);
  return text;
}

// Does nothing, not even the drain, when the variable is unset. A failed capture or save fails the
// running test.
void SaveScreenshot(const std::string& name) {
  const char* folder = g_getenv("YIKES_SCREENSHOTS");
  if (folder == nullptr) return;
  Drain();
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root),
                                               gdk_window_get_height(root));
  ASSERT_NE(shot, nullptr);
  const std::string path = std::string(folder) + "/" + name + ".png";
  EXPECT_TRUE(gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr)) << path;
  g_object_unref(shot);
}

TShot ShotOf(GtkWidget* widget) {
  Drain();
  GtkAllocation area;
  gtk_widget_get_allocation(widget, &area);
  // A widget with a window of its own starts at its corner; one without
  // draws in its parent's, at its allocation.
  const int x = gtk_widget_get_has_window(widget) ? 0 : area.x;
  const int y = gtk_widget_get_has_window(widget) ? 0 : area.y;
  GdkPixbuf* pixbuf =
      gdk_pixbuf_get_from_window(gtk_widget_get_window(widget), x, y, area.width, area.height);
  TShot shot;
  if (pixbuf == nullptr) return shot;
  // The loops below are bounded by the size of the pixbuf actually obtained, not by the allocation
  // asked for.
  shot.Width = gdk_pixbuf_get_width(pixbuf);
  shot.Height = gdk_pixbuf_get_height(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf), channels = gdk_pixbuf_get_n_channels(pixbuf);
  const guint8* pixels = gdk_pixbuf_get_pixels(pixbuf);
  shot.Rgb.reserve(static_cast<size_t>(shot.Width) * shot.Height);
  for (int row = 0; row < shot.Height; ++row)
    for (int column = 0; column < shot.Width; ++column) {
      // Rows may be padded, so they are stepped by the stride and not by Width * channels. A
      // fourth channel, alpha, is skipped over.
      const guint8* p = pixels + row * stride + column * channels;
      shot.Rgb.push_back(guint32(p[0]) << 16 | guint32(p[1]) << 8 | p[2]);
    }
  g_object_unref(pixbuf);
  return shot;
}

// The signal handler keeps `this`, so the object must stay at its address. Id_ is initialised from
// View_, which relies on View_ being declared first.
LoadWatch::LoadWatch(WebKitWebView* view)
    // Held, so that the watch may outlive the view's owner.
    : View_(WEBKIT_WEB_VIEW(g_object_ref(view))),
      Id_(g_signal_connect(View_, "load-changed", G_CALLBACK(Changed), this)) {}

LoadWatch::~LoadWatch() {
  // A view its browser has destroyed has no handlers left.
  if (g_signal_handler_is_connected(View_, Id_)) g_signal_handler_disconnect(View_, Id_);
  g_object_unref(View_);
}

// Started, committed, finished adds one to Shown_; started, finished adds nothing. Without the
// reset at the start, a failed load after a good one would still find Committed_ true and be
// counted. OnChange runs last, so it sees the updated count.
void LoadWatch::Changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* watch = static_cast<LoadWatch*>(self);
  if (event == WEBKIT_LOAD_STARTED) watch->Committed_ = false;
  if (event == WEBKIT_LOAD_COMMITTED) watch->Committed_ = true;
  if (event == WEBKIT_LOAD_FINISHED && watch->Committed_) ++watch->Shown_;
  if (watch->OnChange) watch->OnChange(event);
}

// The caller owns the event returned; Put frees it.
GdkEvent* PointerEvent(GdkWindow* window, GdkEventType type, double x, double y, guint state) {
  GdkDisplay* display = gdk_window_get_display(window);
  GdkEvent* event = gdk_event_new(type);
  int rootX = 0, rootY = 0;
  gdk_window_get_root_coords(window, static_cast<int>(x), static_cast<int>(y), &rootX, &rootY);
  event->any.window = GDK_WINDOW(g_object_ref(window));
  event->any.send_event = TRUE;
  // The engine takes a pointer event without a time for one it has seen.
  static guint32 time = 1;
  // Strictly rising across calls, even within one millisecond: if the last time was 5000 and the
  // clock still says 5000, this gives 5001.
  time = std::max(time + 1, static_cast<guint32>(g_get_monotonic_time() / 1000));
  switch (type) {
    case GDK_MOTION_NOTIFY:
      event->motion.time = time;
      event->motion.x = x, event->motion.y = y, event->motion.state = state;
      event->motion.x_root = rootX, event->motion.y_root = rootY;
      break;
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY:
      event->crossing.time = time;
      event->crossing.x = x, event->crossing.y = y, event->crossing.state = state;
      event->crossing.x_root = rootX, event->crossing.y_root = rootY;
      event->crossing.mode = GDK_CROSSING_NORMAL;
      event->crossing.detail = GDK_NOTIFY_NONLINEAR;
      break;
    // The direction and deltas are left to the caller; a new event is zeroed, which reads as
    // GDK_SCROLL_UP.
    case GDK_SCROLL:
      event->scroll.time = time;
      event->scroll.x = x, event->scroll.y = y, event->scroll.state = state;
      event->scroll.x_root = rootX, event->scroll.y_root = rootY;
      break;
    // Meant for button presses and releases, always of button 1.
    default:
      event->button.time = time;
      event->button.x = x, event->button.y = y, event->button.state = state;
      event->button.x_root = rootX, event->button.y_root = rootY;
      event->button.button = 1;
      break;
  }
  gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
  return event;
}

void Put(GdkEvent* event) {
  gdk_display_put_event(gdk_window_get_display(event->any.window), event);
  gdk_event_free(event);
  Flush();
}

// Searches depth first by the widget that GTK stored as each window's user data. `under` itself is
// not tested, and null means no match. The child list belongs to GDK and is not freed.
GdkWindow* InputWindowOf(GdkWindow* under, GtkWidget* widget) {
  for (GList* c = gdk_window_peek_children(under); c != nullptr; c = c->next) {
    auto* child = static_cast<GdkWindow*>(c->data);
    gpointer owner = nullptr;
    gdk_window_get_user_data(child, &owner);
    if (owner == widget) return child;
    if (GdkWindow* found = InputWindowOf(child, widget)) return found;
  }
  return nullptr;
}

// The enter event comes first because GtkButton counts a release as a click only while it believes
// the pointer is inside. A failed assertion leaves this function only, so the calling test goes
// on.
void ClickButton(Gtk::Button& button) {
  ASSERT_TRUE(WaitUntilLaidOut(button)) << "pressed a button that is not shown";
  GdkWindow* window =
      InputWindowOf(button.get_toplevel()->get_window()->gobj(), GTK_WIDGET(button.gobj()));
  ASSERT_NE(window, nullptr);
  const double x = gdk_window_get_width(window) / 2.0, y = gdk_window_get_height(window) / 2.0;
  Put(PointerEvent(window, GDK_ENTER_NOTIFY, x, y, 0));
  Put(PointerEvent(window, GDK_BUTTON_PRESS, x, y, 0));
  // The state describes the moment before the event, so the release carries the button's mask and
  // the press does not.
  Put(PointerEvent(window, GDK_BUTTON_RELEASE, x, y, GDK_BUTTON1_MASK));
}

// Draws the widget into an image of its allocated size. The point must lie within that size, as
// nothing here checks it.
guint32 PixelAt(GtkWidget* widget, int x, int y) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, gtk_widget_get_allocated_width(widget),
                                 gtk_widget_get_allocated_height(widget));
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(widget, cr);
  cairo_destroy(cr);
  // Pending drawing must be written out before the pixel memory is read directly.
  cairo_surface_flush(surface);
  const auto* row = cairo_image_surface_get_data(surface) +
                    static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
  // Each pixel is 32 bits with an unused top byte, which the mask clears: 0xFF336699 becomes
  // 0x336699.
  const guint32 colour = reinterpret_cast<const guint32*>(row)[x] & 0xFFFFFF;
  cairo_surface_destroy(surface);
  return colour;
}

std::string EvalScript(WebKitWebView* view, const std::string& script) {
  struct Result {
    bool done = false;
    std::string text;
  };
  // Shared with the answer, which may come after a caught page let this give up.
  auto result = std::make_shared<Result>();
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* async, gpointer data) {
        // Takes over the heap-allocated shared_ptr passed as user data, so this share of the
        // result is released however late the answer comes.
        std::unique_ptr<std::shared_ptr<Result>> held(static_cast<std::shared_ptr<Result>*>(data));
        Result* r = held->get();
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), async, nullptr);
        if (value != nullptr) {
          gchar* text = jsc_value_to_string(value);
          r->text = text ? text : "";
          g_free(text);
          g_object_unref(value);
        }
        // Set on failure too, so the wait below ends and the text stays empty.
        r->done = true;
      },
      new std::shared_ptr<Result>(result));
  RunUntil([&] { return result->done; });
  return result->text;
}

}  // namespace yikes::test
