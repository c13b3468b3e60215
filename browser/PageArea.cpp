/*
 * Joins the web view, its link preview and the find bar in one box and acts on Ctrl keys and the
 * Ctrl wheel there. Key presses come to Key from the view and from the find bar; wheel events come
 * to Scroll from the view. Both lead to the zoom steps, and Key also to the find bar and the print
 * dialog. The zoom is not stored here: a step reads it from the view and writes it back. The
 * view's C callbacks let no exception out into GTK but pass it to Fail.
 */
#include "browser/PageArea.h"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/PageZoom.h"
#include "support/ErrorBox.h"

namespace yikes {

namespace {

// The key as on a Latin layout: with another layout active, Ctrl+F is still
// the key that bears F.
guint LatinKey(const GdkEventKey* event) {
  // Key values below 0x100 are Latin-1 codes, so no keymap is needed. Lowering the case makes F
  // under Caps Lock (0x46) the same as f (0x66).
  if (event->keyval < 0x100) return gdk_keyval_to_lower(event->keyval);
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
  GdkKeymapKey* keys = nullptr;
  guint* keyvals = nullptr;
  gint count = 0;
  guint latin = event->keyval;
  // For a Cyrillic а on the key that bears F, the entries of that hardware key include the Latin
  // group's f, which is what gets returned. A keypad plus comes this way too, but its key bears no
  // letter, so it keeps its own value.
  if (gdk_keymap_get_entries_for_keycode(keymap, event->hardware_keycode, &keys, &keyvals,
                                         &count)) {
    // Level 0 is the key without Shift, and the first group with a Latin letter there wins. Digits
    // and signs are passed over, so they match by their own value alone.
    for (gint i = 0; i < count; ++i)
      if (keys[i].level == 0 && keyvals[i] < 0x80 &&
          g_ascii_isalpha(static_cast<char>(keyvals[i]))) {
        latin = keyvals[i];
        break;
      }
    g_free(keys);
    g_free(keyvals);
  }
  return gdk_keyval_to_lower(latin);
}

// The browser's error route as it is when an error comes.
std::function<void(std::exception_ptr)> RouteOf(TWebBrowser& browser) {
  // Holds the browser by reference and reads OnError at the time of the error, so a handler set
  // after construction is still found. The browser has to outlive whatever keeps this function.
  return [&browser](std::exception_ptr e) {
    if (browser.OnError) browser.OnError(e);
  };
}

}  // namespace

TPageArea::TPageArea(TWebBrowser& browser, Gtk::Box& holder)
    : Browser_(browser),
      Holder_(holder),
      Preview_(browser.View(), RouteOf(browser)),
      FindBar_(browser.View(), RouteOf(browser)) {
  // Packing order is screen order: the page on top takes the spare height, and the find bar below
  // it keeps to its own.
  Holder_.pack_start(Preview_.Overlay(), Gtk::PACK_EXPAND_WIDGET);
  Holder_.pack_start(FindBar_, Gtk::PACK_SHRINK);
  gtk_widget_show(browser.Widget());
  // Ahead of the engine, which would hand them to the page.
  Ids_[0] = g_signal_connect(browser.View(), "key-press-event", G_CALLBACK(ViewKey), this);
  Ids_[1] = g_signal_connect(browser.View(), "scroll-event", G_CALLBACK(ViewScroll), this);
  // Keys the find bar's controls leave.
  FindBar_.signal_key_press_event().connect(
      [this](GdkEventKey* e) {
        // Stays false unless Key returns true; a key not taken goes on to the bar's default
        // handling.
        bool handled = false;
        Guarded([&] { handled = Key(e); });
        return handled;
      },
      false);
}

TPageArea::~TPageArea() {
  // Handlers go first, since they point at this object. The widgets then leave the holder while
  // the members that own them still exist, as members are destroyed after this body.
  for (gulong id : Ids_) g_signal_handler_disconnect(Browser_.View(), id);
  Holder_.remove(FindBar_);
  Holder_.remove(Preview_.Overlay());
}

// To be called from within a catch block, as std::current_exception() is null elsewhere. If
// OnError itself throws, the box shows that newer exception, not the first.
void TPageArea::Fail() noexcept {
  try {
    if (Browser_.OnError) Browser_.OnError(std::current_exception());
  } catch (...) {
    ShowErrorBox(std::current_exception());
  }
}

double TPageArea::Zoom() const { return webkit_web_view_get_zoom_level(Browser_.View()); }

void TPageArea::SetZoom(double level) { webkit_web_view_set_zoom_level(Browser_.View(), level); }

// The namespace has to be spelled out: a bare ZoomIn would find this member, which takes no
// argument, and not the function that computes the next level.
void TPageArea::ZoomIn() { SetZoom(yikes::ZoomIn(Zoom())); }

void TPageArea::ZoomOut() { SetZoom(yikes::ZoomOut(Zoom())); }

void TPageArea::ResetZoom() { SetZoom(DefaultZoom); }

void TPageArea::Print() {
  WebKitPrintOperation* print = webkit_print_operation_new(Browser_.View());
  // Both are null until a first print has been confirmed; the operation then starts from its own
  // defaults.
  if (PrintSettings_) webkit_print_operation_set_print_settings(print, PrintSettings_->gobj());
  if (PageSetup_) webkit_print_operation_set_page_setup(print, PageSetup_->gobj());
  // A failure comes after the dialog, maybe after this area has gone: it
  // takes a route of its own.
  auto* route = new std::function<void(std::exception_ptr)>(Browser_.OnError);
  g_signal_connect_data(
      print, "failed",
      G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer data) noexcept {
        auto& onError = *static_cast<std::function<void(std::exception_ptr)>*>(data);
        try {
          // Thrown and caught on the spot to give the handler an exception_ptr. GError may be
          // null, and then the text ends after the prefix.
          throw std::runtime_error(std::string("Печать не удалась: ") +
                                   (error ? error->message : ""));
        } catch (...) {
          try {
            if (onError) onError(std::current_exception());
          } catch (...) {
            ShowErrorBox(std::current_exception());
          }
        }
      }),
      route,
      [](gpointer data, GClosure*) {
        delete static_cast<std::function<void(std::exception_ptr)>*>(data);
      },
      GConnectFlags(0));
  GtkWidget* top = gtk_widget_get_toplevel(Browser_.Widget());
  // gtk_widget_get_toplevel gives back the topmost widget even when that is no window, hence the
  // check before the cast; without a window the dialog has no parent.
  const WebKitPrintOperationResponse response =
      webkit_print_operation_run_dialog(print, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr);
  // A cancelled dialog leaves the choices of the last confirmed one in place.
  if (response == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
    // The getters lend their objects, so `true` makes the wrapper take a reference of its own;
    // without it the unref below could free what is kept here.
    PrintSettings_ = Glib::wrap(webkit_print_operation_get_print_settings(print), true);
    PageSetup_ = Glib::wrap(webkit_print_operation_get_page_setup(print), true);
  }
  // The engine holds the operation while it prints.
  g_object_unref(print);
}

bool TPageArea::Key(const GdkEventKey* event) {
  // The default mask drops Caps Lock and Num Lock, which would otherwise spoil the comparisons
  // with Ctrl below.
  const guint mods = event->state & gtk_accelerator_get_default_mod_mask();
  // Shift is how some layouts reach plus.
  if ((mods & ~GDK_SHIFT_MASK) != GDK_CONTROL_MASK) return false;
  switch (LatinKey(event)) {
    case GDK_KEY_f:
      // Shift passed the test above for the sake of plus, so letters check again: Ctrl+Shift+F
      // stays the page's.
      if (mods != GDK_CONTROL_MASK) return false;
      FindBar_.Open();
      return true;
    case GDK_KEY_p:
      if (mods != GDK_CONTROL_MASK) return false;
      Print();
      return true;
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
      ZoomIn();
      return true;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract:
      ZoomOut();
      return true;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
      ResetZoom();
      return true;
    default:
      return false;
  }
}

bool TPageArea::Scroll(const GdkEventScroll* event) {
  const guint mods = event->state & gtk_accelerator_get_default_mod_mask();
  if (mods != GDK_CONTROL_MASK) return false;
  int steps = 0;  // up, away from the user, zooms in
  switch (event->direction) {
    case GDK_SCROLL_UP:
      steps = 1;
      break;
    case GDK_SCROLL_DOWN:
      steps = -1;
      break;
    case GDK_SCROLL_SMOOTH:
      // A touchpad sends fractions: a step per whole one.
      Wheel_ -= event->delta_y;
      // Truncation goes towards zero, so both directions need a whole unit; rounding down would
      // turn -0.4 into a step out.
      steps = static_cast<int>(std::trunc(Wheel_));
      Wheel_ -= steps;
      break;
    default:
      return false;
  }
  for (; steps > 0; --steps) ZoomIn();
  for (; steps < 0; ++steps) ZoomOut();
  // Taken even when no whole step came of it, or the page would scroll between zoom steps.
  return true;
}

gboolean TPageArea::ViewKey(GtkWidget*, GdkEventKey* event, gpointer self) noexcept {
  auto* area = static_cast<TPageArea*>(self);
  try {
    return area->Key(event);
  } catch (...) {
    area->Fail();
  }
  // A key whose action failed still counts as taken, so the page does not act on it as well.
  return TRUE;
}

gboolean TPageArea::ViewScroll(GtkWidget*, GdkEventScroll* event, gpointer self) noexcept {
  auto* area = static_cast<TPageArea*>(self);
  try {
    return area->Scroll(event);
  } catch (...) {
    area->Fail();
  }
  return TRUE;
}

}  // namespace yikes
