#include "support/TypingGuard.h"

#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/button.h>
#include <gtkmm/togglebutton.h>

namespace yikes {

namespace {

int64_t LastKeyUs = INT64_MIN / 2;

bool IsAnswerKey(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      return true;
    default:
      return false;
  }
}

gboolean KeyPressSeen(GSignalInvocationHint*, guint, const GValue* values, gpointer) noexcept {
  // Enter ends what the user typed: what it brings (a site's login) is theirs
  // to answer, and the window's own Enter guard keeps a second one off it.
  const auto* event = static_cast<const GdkEventKey*>(g_value_get_boxed(&values[1]));
  if (event == nullptr || !IsAnswerKey(event->keyval)) LastKeyUs = g_get_monotonic_time();
  // Stays installed.
  return TRUE;
}

}  // namespace

void TTypingGuard::Watch() {
  static const bool watching = [] {
    g_signal_add_emission_hook(g_signal_lookup("key-press-event", GTK_TYPE_WIDGET), 0, KeyPressSeen,
                               nullptr, nullptr);
    return true;
  }();
  (void)watching;
}

bool TTypingGuard::Typing() { return g_get_monotonic_time() - LastKeyUs < TypingUs; }

TTypingGuard::TTypingGuard(Gtk::Window& window, bool asked)
    : Window_(window), FocusedUs_(g_get_monotonic_time()) {
  Watch();
  // The keys go on where the user typed them; a click gives it the keyboard.
  if (!asked && Typing()) Window_.set_focus_on_map(false);
  Window_.signal_focus_in_event().connect(
      [this](GdkEventFocus*) {
        FocusedUs_ = g_get_monotonic_time();
        TypedHere_ = false;
        return false;
      },
      false);
  Window_.signal_key_press_event().connect(sigc::mem_fun(*this, &TTypingGuard::KeyPressed), false);
}

bool TTypingGuard::KeyPressed(GdkEventKey* event) {
  const bool space = event->keyval == GDK_KEY_space || event->keyval == GDK_KEY_KP_Space;
  Gtk::Widget* focus = Window_.get_focus();
  // Space on a push button answers as Enter does; on a check box it ticks.
  const bool answers =
      IsAnswerKey(event->keyval) || (space && dynamic_cast<Gtk::Button*>(focus) != nullptr &&
                                     dynamic_cast<Gtk::ToggleButton*>(focus) == nullptr);
  if (!answers) {
    // What the user types here is meant for it: so is the Enter after it.
    TypedHere_ = true;
    return false;
  }
  // An Enter meant for what the user typed before it came.
  return !TypedHere_ && g_get_monotonic_time() - FocusedUs_ < SettleUs;
}

}  // namespace yikes
