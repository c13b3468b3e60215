#include "support/ScreenFit.h"

namespace yikes {

GdkRectangle WorkAreaOf(GtkWidget* widget, GdkRectangle fallback) {
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
  GdkMonitor* monitor = window != nullptr ? gdk_display_get_monitor_at_window(display, window)
                                          : gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor != nullptr) gdk_monitor_get_workarea(monitor, &fallback);
  return fallback;
}

void WrapWithin(Gtk::Label& label, int lineChars) {
  label.set_xalign(0);
  label.set_line_wrap(true);
  label.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  // As wide as the widest line: a narrower least width would have the
  // toolkit lay a long word out a character a line to measure it.
  label.set_width_chars(lineChars);
  label.set_max_width_chars(lineChars);
}

}  // namespace yikes
