#include "tests/FakeInput.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// X last: its macros would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace yikes::test {
namespace {

Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

bool WindowManagerRuns(Display* d) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False),
                         0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      count == 1;
  if (data) XFree(data);
  return found;
}

}  // namespace

void Type(guint keyval, GdkModifierType mods) {
  Display* d = XDisplay();
  std::vector<KeyCode> held;
  for (auto [mask, sym] : {std::pair{GDK_SHIFT_MASK, XK_Shift_L},
                           {GDK_CONTROL_MASK, XK_Control_L},
                           {GDK_MOD1_MASK, XK_Alt_L}})
    if (mods & mask) held.push_back(XKeysymToKeycode(d, sym));
  const KeyCode key = XKeysymToKeycode(d, keyval);  // key values are X key symbols
  ASSERT_NE(key, 0) << gdk_keyval_name(keyval);
  for (KeyCode k : held) XTestFakeKeyEvent(d, k, True, CurrentTime);
  XTestFakeKeyEvent(d, key, True, CurrentTime);
  XTestFakeKeyEvent(d, key, False, CurrentTime);
  for (auto k = held.rbegin(); k != held.rend(); ++k) XTestFakeKeyEvent(d, *k, False, CurrentTime);
  SyncWithWindowManager();
}

void Click(Gtk::Widget& control) {
  int x = 0, y = 0;
  control.get_window()->get_origin(x, y);
  const auto a = control.get_allocation();
  Display* d = XDisplay();
  XTestFakeMotionEvent(d, -1, x + a.get_x() + a.get_width() / 2, y + a.get_y() + a.get_height() / 2,
                       CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  SyncWithWindowManager();
}

void SyncWithWindowManager() {
  Display* own = XDisplay();
  XSync(own, False);
  // A connection of its own, so that waiting for the answer takes no event
  // from the toolkit's queue.
  Display* d = XOpenDisplay(DisplayString(own));
  ASSERT_NE(d, nullptr);
  if (WindowManagerRuns(d)) {
    // The window manager handles its events in order: once it answers a
    // frame extents request sent now, it has handled the input before it.
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, probe, PropertyChangeMask);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    XEvent e;
    do XNextEvent(d, &e);
    while (e.type != PropertyNotify || e.xproperty.atom != extents);
    XDestroyWindow(d, probe);
  }
  XCloseDisplay(d);
  // What the window manager sent this program before its answer is queued now.
  XSync(own, False);
}

}  // namespace yikes::test
