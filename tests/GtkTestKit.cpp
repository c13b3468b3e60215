#include "tests/GtkTestKit.h"

#include "tests/TestServer.h"

namespace yikes::test {

void SendKey(Gtk::Widget& widget, guint keyval, guint modifiers) {
  Gtk::Widget* top = widget.get_toplevel();
  GdkWindow* window = top->get_window()->gobj();
  GdkDisplay* display = gdk_window_get_display(window);
  GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  guint16 code = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys,
                                        &count) &&
      count > 0)
    code = static_cast<guint16>(keys[0].keycode);
  g_free(keys);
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

bool WhileModal(const std::string& title, const std::function<void()>& during,
                const std::function<void(Gtk::Window&)>& inside) {
  bool seen = false;
  auto poll = Glib::signal_timeout().connect(
      [&] {
        for (Gtk::Window* w : Gtk::Window::list_toplevels()) {
          if (w->get_visible() && w->get_title() == title) {
            seen = true;
            inside(*w);
            return false;
          }
        }
        return true;
      },
      20);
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
  poll.disconnect();
  giveUp.disconnect();
  return seen;
}

}  // namespace yikes::test
