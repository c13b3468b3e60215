// The real engine under Xvfb, serving from 127.0.0.1, wired to the window's
// logic through fakes of the other controls.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "browser/WebBrowser.h"
#include "core/Constants.h"
#include "tests/Fakes.h"
#include "tests/RobustFixture.h"
#include "tests/TestServer.h"

namespace yikes::test {
namespace {

using Strings = std::vector<std::string>;

// The engine wired to the window's logic, with a plain page server of its own.
class Engine : public Browsing {
 protected:
  bool Reported(const std::string& url) {
    return RunUntil([&] { return !reports.empty() && reports.back() == url; });
  }

  TestServer http;
};

TEST_F(Engine, NavigateIsReportedWithItsAddress) {
  http.Serve("/a", "<p>a</p>");
  Open(http.Url("/a"));
  EXPECT_EQ(reports, Strings{http.Url("/a")});
  EXPECT_EQ(urls.list, Strings{http.Url("/a")});
  EXPECT_EQ(status.text, http.Url("/a"));
  EXPECT_EQ(events, "[]");
  EXPECT_EQ(fakeWindow.stopImage, StopImageIdle);
}

TEST_F(Engine, PageAndTwoFramesAreReportedInOrder) {
  http.Serve("/p", "<iframe src='/f1'></iframe><iframe src='/f2'></iframe>");
  http.Serve("/f1", "one");
  http.Serve("/f2", "two");
  Open(http.Url("/p"));
  ASSERT_TRUE(RunUntil([&] { return reports.size() >= 3; }));
  RoundTrip();
  EXPECT_EQ(reports, (Strings{http.Url("/p"), http.Url("/f1"), http.Url("/f2")}));
  EXPECT_EQ(form.History().VisitPos(), 2);
  // At rest, the box names the page on screen, not the last frame.
  ASSERT_TRUE(RunUntil([&] { return !settled.empty(); }));
  EXPECT_EQ(urls.text, http.Url("/p"));
  EXPECT_EQ(status.text, http.Url("/p"));
  EXPECT_EQ(urls.list, Strings{http.Url("/p")});
}

TEST_F(Engine, LinkInThePageIsRecordedAndShownOnceOnScreenButNotListed) {
  http.Serve("/a", "<a id=s href='/slow'>s</a><a id=l href='/b'>b</a>");
  http.Stall("/slow");
  http.Serve("/b", "b");
  Open(http.Url("/a"));
  // The page's own navigation: recorded at once, shown only once its page is
  // on screen, which a stalled one never is.
  Run("document.getElementById('s').click()");
  ASSERT_TRUE(Reported(http.Url("/slow")));
  RoundTrip();
  EXPECT_EQ(form.History().VisitList(), (Strings{http.Url("/a"), http.Url("/slow")}));
  EXPECT_EQ(urls.text, http.Url("/a"));
  EXPECT_EQ(status.text, http.Url("/a"));
  Run("document.getElementById('l').click()");
  ASSERT_TRUE(Reported(http.Url("/b")));
  ASSERT_TRUE(RunUntil([&] { return urls.text == http.Url("/b"); }));
  EXPECT_EQ(status.text, http.Url("/b"));
  EXPECT_EQ(urls.list, Strings{http.Url("/a")});
}

TEST_F(Engine, FragmentJumpIsReported) {
  http.Serve("/a", "<a id=l href='#x'>x</a><p id=x>x</p>");
  Open(http.Url("/a"));
  webkit_web_view_evaluate_javascript(browser.View(), "document.getElementById('l').click()", -1,
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(Reported(http.Url("/a#x")));
}

TEST_F(Engine, RedirectIsReportedOnceSoBackCanPassIt) {
  http.Serve("/a", "a");
  http.Redirect("/r", 302, "/b");
  http.Serve("/b", "b");
  Open(http.Url("/a"));
  Open(http.Url("/r"));
  RoundTrip();
  EXPECT_EQ(reports, (Strings{http.Url("/a"), http.Url("/r")}));
  EXPECT_TRUE(form.BackAction.Execute());
  ASSERT_TRUE(Reported(http.Url("/a")));
  EXPECT_EQ(form.History().VisitPos(), 0);
}

TEST_F(Engine, StopEndsASlowLoadWithAPairOfEvents) {
  http.Stall("/slow");
  urls.SetText(http.Url("/slow"));
  form.URLsKeyDown(VK_RETURN, 0);
  ASSERT_TRUE(RunUntil([&] { return events == "[" && !http.Requests().empty(); }));
  EXPECT_EQ(fakeWindow.stopImage, StopImageLoading);
  form.StopAction.Execute();
  ASSERT_TRUE(RunUntil([&] { return events == "[]"; })) << events;
  EXPECT_EQ(fakeWindow.stopImage, StopImageIdle);
}

TEST_F(Engine, SchemelessAddressIsFixedUpAndEmptyTextBreaksNothing) {
  http.Serve("/", "root");
  urls.SetText("");
  form.URLsKeyDown(VK_RETURN, 0);
  // Nothing started: a load would be under way at once.
  EXPECT_FALSE(webkit_web_view_is_loading(browser.View()));
  Open("127.0.0.1:" + std::to_string(http.Port()));
  // The next load is the first reported.
  EXPECT_EQ(reports, Strings{http.Url("/")});
}

}  // namespace
}  // namespace yikes::test
