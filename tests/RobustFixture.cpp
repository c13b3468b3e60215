#include "tests/RobustFixture.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/CaseFold.h"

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

Browsing::Browsing() {
  browser.SetEvents(&recorder);
  browser.OnError = [this](std::exception_ptr) { ++errors; };
  window.add(*Glib::wrap(browser.Widget()));
  window.set_default_size(640, 480);
  window.show_all();
  form.FormCreate();
}

Browsing::~Browsing() { window.remove(); }

void Browsing::Open(const std::string& url) {
  urls.SetText(url);
  const size_t before = events.size();
  form.URLsKeyDown(VK_RETURN, 0);
  ASSERT_TRUE(RunUntil([&] { return events.size() >= before + 2 && events.back() == ']'; }))
      << "events: " << events;
}

std::string Browsing::Eval(WebKitWebView* view, const std::string& script) {
  struct Result {
    bool done = false;
    std::string text;
  } result;
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* async, gpointer data) {
        auto* r = static_cast<Result*>(data);
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), async, nullptr);
        if (value != nullptr) {
          gchar* text = jsc_value_to_string(value);
          r->text = text ? text : "";
          g_free(text);
          g_object_unref(value);
        }
        r->done = true;
      },
      &result);
  RunUntil([&] { return result.done; });
  return result.text;
}

void Browsing::RoundTrip() { ASSERT_EQ(Eval(browser.View(), "'back'"), "back"); }

std::string Browsing::Title(WebKitWebView* view) const {
  const char* title = webkit_web_view_get_title(view);
  return title ? title : "";
}

void Browsing::ExpectConsistentRecord() const {
  const Strings& visits = form.History().VisitList();
  const int pos = form.History().VisitPos();
  EXPECT_GE(pos, visits.empty() ? -1 : 0);
  EXPECT_LT(pos, static_cast<int>(visits.size()));
  std::set<std::string> folded;
  for (const std::string& v : visits) EXPECT_TRUE(folded.insert(FoldCase(v)).second) << v;
  Strings listed;
  folded.clear();
  for (const TAddressEntry& e : form.URLsItems()) {
    listed.push_back(e.Text);
    EXPECT_TRUE(folded.insert(FoldCase(e.Text)).second) << e.Text;
  }
  EXPECT_EQ(listed, urls.list);
}

namespace {
std::string Argv0(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
  std::string first;
  std::getline(in, first, '\0');
  return first;
}
}  // namespace

std::vector<pid_t> WebProcesses() {
  std::map<pid_t, std::vector<pid_t>> children;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return {};
  while (dirent* e = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 0) continue;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The name may hold spaces and parentheses; the fields after it do not.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (state != "Z") children[ppid].push_back(pid);
  }
  closedir(proc);
  std::vector<pid_t> found, todo{getpid()};
  while (!todo.empty()) {
    const pid_t pid = todo.back();
    todo.pop_back();
    for (pid_t child : children[pid]) {
      todo.push_back(child);
      const std::string argv0 = Argv0(child);
      if (argv0.ends_with("/WebKitWebProcess") || argv0 == "WebKitWebProcess")
        found.push_back(child);
    }
  }
  return found;
}

}  // namespace yikes::test
