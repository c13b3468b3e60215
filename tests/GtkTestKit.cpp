#include "tests/GtkTestKit.h"

#include "tests/TestServer.h"

namespace yikes::test {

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

void SendKeyWithCode(Gtk::Widget& widget, guint keyval, guint16 code, guint modifiers) {
  Gtk::Widget* top = widget.get_toplevel();
  GdkWindow* window = top->get_window()->gobj();
  GdkDisplay* display = gdk_window_get_display(window);
  GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.state = modifiers;
    event->key.keyval = keyval;
    event->key.hardware_keycode = code;
    event->key.is_modifier = FALSE;
    gdk_event_set_device(event, keyboard);
    gdk_display_put_event(display, event);
    gdk_event_free(event);
    Flush();
  }
}

void TypeText(Gtk::Widget& widget, const std::string& text) {
  for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p))
    SendKey(widget, gdk_unicode_to_keyval(g_utf8_get_char(p)));
}

void Flush() {
  for (int i = 0; i < 3; ++i)
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

void Drain() {
  gdk_display_sync(gdk_display_get_default());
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
        for (Gtk::Window* w : Gtk::Window::list_toplevels())
          if (auto* d = dynamic_cast<Gtk::Dialog*>(w); d && d->get_visible())
            d->response(Gtk::RESPONSE_DELETE_EVENT);
        return false;
      },
      10000);
  during();
  g_signal_remove_emission_hook(map, hook);
  watch.call.disconnect();
  giveUp.disconnect();
  return watch.seen;
}

LoadWatch::LoadWatch(WebKitWebView* view)
    // Held, so that the watch may outlive the view's owner.
    : View_(WEBKIT_WEB_VIEW(g_object_ref(view))),
      Id_(g_signal_connect(View_, "load-changed", G_CALLBACK(Changed), this)) {}

LoadWatch::~LoadWatch() {
  g_signal_handler_disconnect(View_, Id_);
  g_object_unref(View_);
}

void LoadWatch::Changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* watch = static_cast<LoadWatch*>(self);
  if (event == WEBKIT_LOAD_STARTED) watch->Committed_ = false;
  if (event == WEBKIT_LOAD_COMMITTED) watch->Committed_ = true;
  if (event == WEBKIT_LOAD_FINISHED && watch->Committed_) ++watch->Shown_;
  if (watch->OnChange) watch->OnChange(event);
}

}  // namespace yikes::test
