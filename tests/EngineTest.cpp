// The real engine under Xvfb, serving from 127.0.0.1, wired to the window's
// logic through fakes of the other controls.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "browser/WebBrowser.h"
#include "main/Constants.h"
#include "tests/Fakes.h"
#include "tests/TestServer.h"

namespace yikes::test {
namespace {

using Strings = std::vector<std::string>;

class Engine : public testing::Test {
 protected:
  Engine() {
    browser.OnBeforeNavigate2 = [this](const std::string& url) {
      reports.push_back(url);
      form.WebBrowser1BeforeNavigate2(url);
    };
    browser.OnDownloadBegin = [this] {
      events += "[";
      form.WebBrowser1DownloadBegin();
    };
    browser.OnDownloadComplete = [this] {
      events += "]";
      form.WebBrowser1DownloadComplete();
    };
    window.add(*Glib::wrap(browser.Widget()));
    window.set_default_size(640, 480);
    window.show_all();
    form.FormCreate();
  }
  ~Engine() override { window.remove(); }

  // Types the address and presses Enter, then waits for the load to end.
  void Open(const std::string& url) {
    urls.SetText(url);
    const size_t before = events.size();
    form.URLsKeyDown(VK_RETURN, 0);
    ASSERT_TRUE(RunUntil([&] { return events.size() >= before + 2 && events.back() == ']'; }))
        << "events: " << events;
  }

  bool Reported(const std::string& url) {
    return RunUntil([&] { return !reports.empty() && reports.back() == url; });
  }

  TestServer server;
  TWebBrowser browser;
  Gtk::Window window;
  FakeWindow fakeWindow;
  FakeAddressBox urls;
  FakeStatusBar status;
  TMainForm form{{fakeWindow, urls, status, browser}};
  Strings reports;
  std::string events;
};

TEST_F(Engine, NavigateIsReportedWithItsAddress) {
  server.Serve("/a", "<p>a</p>");
  Open(server.Url("/a"));
  EXPECT_EQ(reports, Strings{server.Url("/a")});
  EXPECT_EQ(urls.list, Strings{server.Url("/a")});
  EXPECT_EQ(status.text, server.Url("/a"));
  EXPECT_EQ(events, "[]");
  EXPECT_EQ(fakeWindow.stopImage, StopImageIdle);
}

TEST_F(Engine, PageAndTwoFramesAreReportedInOrder) {
  server.Serve("/p", "<iframe src='/f1'></iframe><iframe src='/f2'></iframe>");
  server.Serve("/f1", "one");
  server.Serve("/f2", "two");
  Open(server.Url("/p"));
  ASSERT_TRUE(RunUntil([&] { return reports.size() >= 3; }));
  RunFor(200);
  EXPECT_EQ(reports, (Strings{server.Url("/p"), server.Url("/f1"), server.Url("/f2")}));
  EXPECT_EQ(form.History().VisitPos(), 2);
  EXPECT_EQ(urls.text, server.Url("/f2"));
  EXPECT_EQ(urls.list, Strings{server.Url("/p")});
}

TEST_F(Engine, LinkInThePageIsRecordedAndShownButNotListed) {
  server.Serve("/a", "<a id=l href='/b'>b</a>");
  server.Serve("/b", "b");
  Open(server.Url("/a"));
  webkit_web_view_evaluate_javascript(browser.View(), "document.getElementById('l').click()", -1,
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(Reported(server.Url("/b")));
  EXPECT_EQ(form.History().VisitList(), (Strings{server.Url("/a"), server.Url("/b")}));
  EXPECT_EQ(urls.text, server.Url("/b"));
  EXPECT_EQ(status.text, server.Url("/b"));
  EXPECT_EQ(urls.list, Strings{server.Url("/a")});
}

TEST_F(Engine, FragmentJumpIsReported) {
  server.Serve("/a", "<a id=l href='#x'>x</a><p id=x>x</p>");
  Open(server.Url("/a"));
  webkit_web_view_evaluate_javascript(browser.View(), "document.getElementById('l').click()", -1,
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(Reported(server.Url("/a#x")));
}

TEST_F(Engine, RedirectIsReportedOnceSoBackCanPassIt) {
  server.Serve("/a", "a");
  server.Redirect("/r", 302, "/b");
  server.Serve("/b", "b");
  Open(server.Url("/a"));
  Open(server.Url("/r"));
  RunFor(200);
  EXPECT_EQ(reports, (Strings{server.Url("/a"), server.Url("/r")}));
  EXPECT_TRUE(form.BackAction.Execute());
  ASSERT_TRUE(Reported(server.Url("/a")));
  EXPECT_EQ(form.History().VisitPos(), 0);
}

TEST_F(Engine, StopEndsASlowLoadWithAPairOfEvents) {
  server.Stall("/slow");
  urls.SetText(server.Url("/slow"));
  form.URLsKeyDown(VK_RETURN, 0);
  ASSERT_TRUE(RunUntil([&] { return events == "[" && !server.Requests().empty(); }));
  EXPECT_EQ(fakeWindow.stopImage, StopImageLoading);
  form.StopAction.Execute();
  ASSERT_TRUE(RunUntil([&] { return events == "[]"; })) << events;
  EXPECT_EQ(fakeWindow.stopImage, StopImageIdle);
}

TEST_F(Engine, SchemelessAddressIsFixedUpAndEmptyTextBreaksNothing) {
  server.Serve("/", "root");
  urls.SetText("");
  form.URLsKeyDown(VK_RETURN, 0);
  RunFor(300);
  Open("127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(reports.back(), server.Url("/"));
}

TEST(FixUpAddress, AddsHttpOnlyWithoutAScheme) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"example.com", "http://example.com"},
      {"example.com:8080/x", "http://example.com:8080/x"},
      {"localhost:80", "http://localhost:80"},
      {"http://a/", "http://a/"},
      {"HTTPS://a/", "HTTPS://a/"},
      {"about:blank", "about:blank"},
      {"mailto:a@b", "mailto:a@b"},
      {"пример.рф", "http://пример.рф"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FixUpAddress(in), out) << in;
}

}  // namespace
}  // namespace yikes::test
