#include "tests/FakeInput.h"

#include <gdk/gdkwayland.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/LaidOut.h"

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

bool OnWayland() { return GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default()); }

// Hands a batch of commands to the compositor's test input (see
// WestonInput.c) and returns once they have reached this program's queue.
void SendToCompositor(const std::string& commands) {
  const char* path = g_getenv("YIKES_WESTON_INPUT");
  ASSERT_NE(path, nullptr) << "no test input in the compositor";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(std::strlen(path), sizeof address.sun_path);
  std::strcpy(address.sun_path, path);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  ASSERT_EQ(write(fd, commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
  shutdown(fd, SHUT_WR);
  // The compositor answers once it has sent what the commands made.
  char answer[3] = {};
  size_t got = 0;
  for (ssize_t n = 1; got < sizeof answer && n > 0; got += static_cast<size_t>(n))
    n = read(fd, answer + got, sizeof answer - got);
  close(fd);
  ASSERT_EQ(std::string(answer, got), "ok\n");
  // A round trip: what the compositor sent before its answer is queued now.
  gdk_display_sync(gdk_display_get_default());
}

// The Linux input code of a key value on the compositor's keymap, and
// whether it takes Shift.
std::pair<unsigned, bool> InputCodeOf(guint keyval) {
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval,
                                    &keys, &count);
  std::pair<unsigned, bool> found{0, false};
  for (gint i = 0; i < count; ++i)
    if (keys[i].group == 0 && keys[i].level <= 1 && (found.first == 0 || keys[i].level == 0))
      found = {keys[i].keycode - 8, keys[i].level == 1};  // XKB codes are 8 past Linux's
  g_free(keys);
  return found;
}

void TypeOnWayland(guint keyval, GdkModifierType mods) {
  const auto [key, shifted] = InputCodeOf(keyval);
  ASSERT_NE(key, 0u) << gdk_keyval_name(keyval);
  if (shifted) mods = GdkModifierType(mods | GDK_SHIFT_MASK);
  std::vector<unsigned> held;
  for (auto [mask, sym] : {std::pair{GDK_SHIFT_MASK, GDK_KEY_Shift_L},
                           {GDK_CONTROL_MASK, GDK_KEY_Control_L},
                           {GDK_MOD1_MASK, GDK_KEY_Alt_L}})
    if (mods & mask) held.push_back(InputCodeOf(sym).first);
  std::string commands;
  auto press = [&commands](unsigned code, bool down) {
    commands += "key " + std::to_string(code) + (down ? " 1\n" : " 0\n");
  };
  for (unsigned k : held) press(k, true);
  press(key, true);
  press(key, false);
  for (auto k = held.rbegin(); k != held.rend(); ++k) press(*k, false);
  SendToCompositor(commands);
}

// The X key codes of the modifier keys in `mods`.
std::vector<KeyCode> ModifierKeys(Display* d, GdkModifierType mods) {
  std::vector<KeyCode> held;
  for (auto [mask, sym] : {std::pair{GDK_SHIFT_MASK, XK_Shift_L},
                           {GDK_CONTROL_MASK, XK_Control_L},
                           {GDK_MOD1_MASK, XK_Alt_L}})
    if (mods & mask) held.push_back(XKeysymToKeycode(d, sym));
  return held;
}

}  // namespace

void Type(guint keyval, GdkModifierType mods) {
  if (OnWayland()) return TypeOnWayland(keyval, mods);
  Display* d = XDisplay();
  const std::vector<KeyCode> held = ModifierKeys(d, mods);
  const KeyCode key = XKeysymToKeycode(d, keyval);  // key values are X key symbols
  ASSERT_NE(key, 0) << gdk_keyval_name(keyval);
  for (KeyCode k : held) XTestFakeKeyEvent(d, k, True, CurrentTime);
  XTestFakeKeyEvent(d, key, True, CurrentTime);
  XTestFakeKeyEvent(d, key, False, CurrentTime);
  for (auto k = held.rbegin(); k != held.rend(); ++k) XTestFakeKeyEvent(d, *k, False, CurrentTime);
  SyncWithWindowManager();
}

void Click(Gtk::Widget& control, unsigned button, GdkModifierType mods) {
  ASSERT_TRUE(WaitUntilLaidOut(control)) << "clicked a control that is not shown";
  if (OnWayland()) {
    ASSERT_EQ(button, 1u) << "the compositor's seat clicks the left button only";
    ASSERT_EQ(mods, 0) << "the compositor's seat clicks with no keys held";
    // Clicked in the window that has the keyboard, at its own coordinates.
    Gtk::Window* top = dynamic_cast<Gtk::Window*>(control.get_toplevel());
    ASSERT_TRUE(top != nullptr && top->has_toplevel_focus()) << "clicked in a window in the back";
    const auto a = control.get_allocation();
    int x = 0, y = 0;
    ASSERT_TRUE(control.translate_coordinates(*top, a.get_width() / 2, a.get_height() / 2, x, y));
    SendToCompositor("click " + std::to_string(x) + " " + std::to_string(y) + "\n");
    return;
  }
  // Through the toplevel: a control with a window of its own (a web view)
  // has its allocation in its parent's.
  Gtk::Widget& top = *control.get_toplevel();
  int x = 0, y = 0, cx = 0, cy = 0;
  top.get_window()->get_origin(x, y);
  control.translate_coordinates(top, control.get_allocated_width() / 2,
                                control.get_allocated_height() / 2, cx, cy);
  Display* d = XDisplay();
  const std::vector<KeyCode> held = ModifierKeys(d, mods);
  XTestFakeMotionEvent(d, -1, x + cx, y + cy, CurrentTime);
  for (KeyCode k : held) XTestFakeKeyEvent(d, k, True, CurrentTime);
  XTestFakeButtonEvent(d, button, True, CurrentTime);
  XTestFakeButtonEvent(d, button, False, CurrentTime);
  for (auto k = held.rbegin(); k != held.rend(); ++k) XTestFakeKeyEvent(d, *k, False, CurrentTime);
  SyncWithWindowManager();
}

void MovePointer(int x, int y) {
  ASSERT_FALSE(OnWayland()) << "the compositor's seat only clicks";
  XTestFakeMotionEvent(XDisplay(), -1, x, y, CurrentTime);
  SyncWithWindowManager();
}

void SyncWithWindowManager() {
  if (OnWayland()) return SendToCompositor("");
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
