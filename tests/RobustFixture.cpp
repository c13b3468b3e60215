/*
 * Runs a browser and its form inside a test window and gives tests the means to drive them. The
 * recorder stands between the two: it notes a browser event in the fixture, then passes it to the
 * form, so tests can wait on the notes while the form works as usual. Open depends on those notes
 * to tell when a load has ended. Clicks and keys are built as GDK events and handed straight to
 * GTK's dispatcher.
 */
#include "tests/RobustFixture.h"

#include <set>

#include "browser/MemoryWatch.h"
#include "core/CaseFold.h"
#include "tests/GtkTestKit.h"

namespace yikes::test {

void Browsing::Recorder::WebBrowser1BeforeNavigate2(const std::string& url) {
  test.reports.push_back(url);
  test.form.WebBrowser1BeforeNavigate2(url);
}

void Browsing::Recorder::WebBrowser1DownloadBegin() {
  test.events += "[";
  test.form.WebBrowser1DownloadBegin();
}

void Browsing::Recorder::WebBrowser1DownloadComplete() {
  test.events += "]";
  test.form.WebBrowser1DownloadComplete();
}

void Browsing::Recorder::PageLeftByItself(const std::string& url) {
  test.passedOver.push_back(url);
  test.form.PageLeftByItself(url);
}

void Browsing::Recorder::WebBrowser1DocumentComplete(const std::string& url) {
  test.settled.push_back(url);
  test.form.WebBrowser1DocumentComplete(url);
}

Browsing::Browsing() {
  // Attached before FormCreate, so that whatever the form sets off there is recorded too.
  browser.SetEvents(&recorder);
  browser.OnError = [this](std::exception_ptr) { ++errors; };
  window.add(holder);
  window.set_default_size(640, 480);
  window.show_all();
  form.FormCreate();
}

// The destructor's body runs before the members are destroyed, so the child leaves the window
// while both still exist.
Browsing::~Browsing() { window.remove(); }

void Browsing::Open(const std::string& url) {
  urls.SetText(url);
  // Taken before the key press, which may itself begin the load. With "[]" already recorded, the
  // wait needs at least four characters ending in "]"; without the count the old "]" would satisfy
  // it at once.
  const size_t before = events.size();
  form.URLsKeyDown(VK_RETURN, 0);
  ASSERT_TRUE(RunUntil([&] { return events.size() >= before + 2 && events.back() == ']'; }))
      << "events: " << events;
}

std::string Browsing::Eval(WebKitWebView* view, const std::string& script) {
  return EvalScript(view, script);
}

void Browsing::Run(const std::string& script) {
  // With no callback, neither the script's result nor its errors come back, and the call does not
  // wait.
  webkit_web_view_evaluate_javascript(browser.View(), script.c_str(), -1, nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

void ClickAt(GtkWidget* widget, double x, double y) {
  GdkWindow* window = gtk_widget_get_window(widget);
  GdkDevice* pointer =
      gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(widget)));
  int rootX = 0, rootY = 0;
  gdk_window_get_root_coords(window, static_cast<int>(x), static_cast<int>(y), &rootX, &rootY);
  const guint32 time = static_cast<guint32>(g_get_monotonic_time() / 1000);
  GdkEvent* motion = gdk_event_new(GDK_MOTION_NOTIFY);
  // gdk_event_free drops a reference to the window, so the event must own one.
  motion->motion.window = GDK_WINDOW(g_object_ref(window));
  motion->motion.time = time;
  motion->motion.x = x;
  motion->motion.y = y;
  motion->motion.x_root = rootX;
  motion->motion.y_root = rootY;
  gdk_event_set_device(motion, pointer);
  gtk_main_do_event(motion);
  gdk_event_free(motion);
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* e = gdk_event_new(type);
    e->button.window = GDK_WINDOW(g_object_ref(window));
    e->button.time = time + 1;
    e->button.x = x;
    e->button.y = y;
    e->button.x_root = rootX;
    e->button.y_root = rootY;
    e->button.button = 1;
    // The state tells which buttons were down just before the event: none at the press, the first
    // at the release.
    e->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    gdk_event_set_device(e, pointer);
    gtk_main_do_event(e);
    gdk_event_free(e);
  }
}

void PressKey(GtkWidget* widget, guint keyval, guint modifiers) {
  // Keys go to the toplevel's window, and GTK passes them to the widget in focus, which need not
  // be the one given.
  GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
  GdkDevice* keyboard =
      gdk_seat_get_keyboard(gdk_display_get_default_seat(gtk_widget_get_display(widget)));
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gtk_widget_get_display(widget)),
                                    keyval, &keys, &count);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* e = gdk_event_new(type);
    e->key.window = GDK_WINDOW(g_object_ref(window));
    e->key.send_event = TRUE;
    e->key.time = static_cast<guint32>(g_get_monotonic_time() / 1000);
    e->key.keyval = keyval;
    e->key.state = modifiers;
    // A keyval that no key on the current layout produces gets keycode 0.
    e->key.hardware_keycode = count > 0 ? static_cast<guint16>(keys[0].keycode) : 0;
    gdk_event_set_device(e, keyboard);
    gtk_main_do_event(e);
    gdk_event_free(e);
  }
  g_free(keys);
}

void Browsing::RoundTrip() { ASSERT_EQ(Eval(browser.View(), "'back'"), "back"); }

std::string Browsing::Title(WebKitWebView* view) const {
  const char* title = webkit_web_view_get_title(view);
  return title ? title : "";
}

void Browsing::ExpectConsistentRecord() const {
  const Strings& visits = form.History().VisitList();
  const int pos = form.History().VisitPos();
  // An empty list allows only position -1; three visits allow 0 to 2.
  EXPECT_GE(pos, visits.empty() ? -1 : 0);
  EXPECT_LT(pos, static_cast<int>(visits.size()));
  std::set<std::string> folded;
  // Addresses that differ only in letter case count as duplicates, and insert reports those with
  // false.
  for (const std::string& v : visits) EXPECT_TRUE(folded.insert(FoldCase(v)).second) << v;
  Strings listed;
  folded.clear();
  for (const TAddressEntry& e : form.URLsItems()) {
    listed.push_back(e.Text);
    EXPECT_TRUE(folded.insert(FoldCase(e.Text)).second) << e.Text;
  }
  EXPECT_EQ(listed, urls.list);
}

std::vector<pid_t> WebProcesses() { return ContentProcesses(); }

}  // namespace yikes::test
