// The main window's handlers in any order, with the engine's reports in
// between, against a plain model of the visit history and the address list.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "core/AddressShown.h"
#include "core/CaseFold.h"
#include "core/Constants.h"
#include "core/MainForm.h"
#include "tests/Fakes.h"
#include "tests/fuzz/FuzzText.h"

using namespace yikes;

namespace {

using Strings = std::vector<std::string>;

// What the window should hold, kept the obvious way: linear searches only.
struct Model {
  Strings visits;
  int pos = -1;
  Strings listed;  // newest first
  bool pending = false;
  Strings navigations;
  std::string text, status = "KettleFox";
  // Back and Forward as last updated: stale until the next update.
  bool backEnabled = true, forwardEnabled = false, coolBar = true;

  static int Find(const Strings& in, const std::string& address) {
    for (size_t i = 0; i < in.size(); ++i)
      if (FoldCase(in[i]) == FoldCase(address)) return static_cast<int>(i);
    return -1;
  }
  void Open(const std::string& address) {
    text = address;
    pending = true;
    navigations.push_back(address);
  }
  void Report(const std::string& url) {
    if (const int i = Find(visits, url); i >= 0) {
      pos = i;
    } else {
      if (pos >= 0) visits.resize(static_cast<size_t>(pos) + 1);
      visits.push_back(url);
      pos = static_cast<int>(visits.size()) - 1;
    }
    if (pending) {
      pending = false;
      std::string kept = url;
      if (const int i = Find(listed, url); i >= 0) {
        kept = listed[static_cast<size_t>(i)];
        listed.erase(listed.begin() + i);
      }
      listed.insert(listed.begin(), kept);
    }
    // Shown without its user-info.
    text = status = WithoutUserInfo(url);
  }
  bool CanGoBack() const { return pos > 0; }
  bool CanGoForward() const { return pos >= 0 && pos + 1 < static_cast<int>(visits.size()); }
  void Update() {
    backEnabled = CanGoBack();
    forwardEnabled = CanGoForward();
  }
  // Alt+arrow: an enabled action updates itself once more and runs if still
  // enabled.
  void Back() {
    if (!backEnabled) return;
    backEnabled = CanGoBack();
    if (backEnabled) Open(visits[static_cast<size_t>(pos) - 1]);
  }
  void Forward() {
    if (!forwardEnabled) return;
    forwardEnabled = CanGoForward();
    if (forwardEnabled) Open(visits[static_cast<size_t>(pos) + 1]);
  }
};

void Compare(TMainForm& form, const test::FormFixture& f, const Model& m) {
  const TVisitHistory& history = form.History();
  CHECK(history.VisitList() == m.visits);
  CHECK(history.VisitPos() == m.pos);
  CHECK(history.VisitPos() >= (history.VisitList().empty() ? -1 : 0));
  CHECK(history.VisitPos() < static_cast<int>(history.VisitList().size()));
  std::set<std::string> folded;
  for (const std::string& v : history.VisitList()) CHECK(folded.insert(FoldCase(v)).second);

  Strings listed;
  folded.clear();
  for (const TAddressEntry& e : form.URLsItems()) {
    listed.push_back(e.Text);
    CHECK(e.Folded == FoldCase(e.Text));
    CHECK(folded.insert(std::string(e.Folded)).second);
    CHECK(form.URLsItems().Find(e.Text) == &e);
    CHECK(form.URLsItems().IndexOf(&e) == static_cast<int>(listed.size()) - 1);
  }
  CHECK(listed == m.listed);
  CHECK(form.URLsItems().Count() == m.listed.size());
  CHECK(f.urls.list == m.listed);

  CHECK(form.PendingUrlsUpdate() == m.pending);
  CHECK(f.browser.navigations == m.navigations);
  CHECK(f.urls.text == m.text);
  CHECK(f.status.text == m.status);
  CHECK(history.CanGoBack() == m.CanGoBack());
  CHECK(history.CanGoForward() == m.CanGoForward());
  if (m.CanGoBack()) CHECK(history.BackTarget() == m.visits[static_cast<size_t>(m.pos) - 1]);
  if (m.CanGoForward()) CHECK(history.ForwardTarget() == m.visits[static_cast<size_t>(m.pos) + 1]);
  CHECK(form.BackAction.Enabled() == m.backEnabled);
  CHECK(form.ForwardAction.Enabled() == m.forwardEnabled);
  CHECK(form.CoolBarVisible() == m.coolBar && f.window.coolBar == m.coolBar);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  test::FormFixture f;
  TMainForm& form = f.form;
  test::FakeCheckItem toolbarItem;
  Model m;
  for (int step = 0; step < 64 && data.remaining_bytes() > 0; ++step) {
    switch (data.ConsumeIntegralInRange(0, 13)) {
      case 0: {  // The user types an address and presses Enter.
        const std::string typed = fuzz::Text(data, 6);
        f.urls.SetText(typed);
        m.text = typed;
        form.URLsKeyDown(VK_RETURN, 0);
        m.Open(typed);
        break;
      }
      case 1:  // The engine reports what it was asked to open.
        if (!m.navigations.empty()) {
          form.WebBrowser1BeforeNavigate2(m.navigations.back());
          m.Report(m.navigations.back());
        }
        break;
      case 2: {  // The engine reports a link, a frame or its own idea.
        const std::string url = fuzz::Text(data, 6);
        form.WebBrowser1BeforeNavigate2(url);
        m.Report(url);
        break;
      }
      case 3:  // Alt+Left, whenever: an idle time may or may not have come between.
        form.FormKeyDown(VK_LEFT, ssAlt);
        m.Back();
        break;
      case 4:  // Alt+Right.
        form.FormKeyDown(VK_RIGHT, ssAlt);
        m.Forward();
        break;
      case 5:
        form.RefreshClick();
        m.Open(m.text);
        break;
      case 6: {  // A link button; one without an address does nothing.
        const std::string hint = fuzz::Text(data, 6);
        form.LinksClick(hint);
        if (!hint.empty()) m.Open(hint);
        break;
      }
      case 7:  // A pick from the address list opens the box's text.
        form.URLsClick();
        m.Open(m.text);
        break;
      case 8:
        form.StopClick();
        form.WebBrowser1DownloadBegin();
        form.WebBrowser1DownloadComplete();
        break;
      case 9:  // The window starts over: history gone, list kept.
        form.FormDestroy();
        form.FormCreate();
        m.visits.clear();
        m.pos = -1;
        break;
      case 10:  // The start page message arrives.
        form.Dispatch(WM_STARTPAGE);
        m.Open(StartPageAddress);
        break;
      case 11:  // Idle time: the buttons update while the bands show.
        form.ApplicationIdle();
        if (m.coolBar) m.Update();
        break;
      case 12:  // The View menu opens.
        form.ViewMenuPopup();
        m.Update();
        break;
      case 13:  // The bands are hidden or shown again.
        form.Toolbar3Click(toolbarItem);
        m.coolBar = !m.coolBar;
        break;
    }
    Compare(form, f, m);
  }
  return 0;
}
