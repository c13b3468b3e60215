#pragma once
// A control just shown is laid out on the next frame: until then it has no
// place on screen to click. Waits up to five seconds for it, the loop free.
#include <glib.h>
#include <gtkmm.h>

namespace yikes::test {

inline bool WaitUntilLaidOut(Gtk::Widget& control) {
  const auto laidOut = [&] {
    return control.get_mapped() && control.get_allocated_width() > 1 &&
           control.get_allocated_height() > 1;
  };
  for (const gint64 end = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
       !laidOut() && g_get_monotonic_time() < end;)
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  return laidOut();
}

}  // namespace yikes::test
