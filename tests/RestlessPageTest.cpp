// Pages written to get round the window's defences: a restless frame, a
// script that never ends, huge addresses, downloads and redirects of their
// own, a user-info part posing as another site. The real engine, the
// window's logic, a server on 127.0.0.1.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "browser/OwnPages.h"
#include "core/AddressShown.h"
#include "tests/GtkTestKit.h"
#include "tests/RobustFixture.h"

namespace yikes::test {
namespace {

// The window process's resident memory, in MiB.
double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

class Restless : public Browsing {
 protected:
  bool Reported(const std::string& url) {
    return RunUntil(
        [&] { return std::find(reports.begin(), reports.end(), url) != reports.end(); });
  }
  // Counts the moments a page's restless frames had the box or the status
  // bar name anything but `page`, while `reportsMore` further reports come.
  int Misnamed(const std::string& page, size_t reportsMore) {
    int wrong = 0;
    const size_t until = reports.size() + reportsMore;
    EXPECT_TRUE(RunUntil([&] {
      if (urls.text != page || status.text != page) ++wrong;
      return reports.size() >= until;
    }));
    return wrong;
  }
  std::string Typed(const std::string& text) {
    urls.SetText(text);
    form.URLsKeyDown(VK_RETURN, 0);
    return text;
  }
};

TEST_F(Restless, TheBoxNamesTheMainFramesPageWhateverItsFramesDo) {
  server.Serve("/bank", "<title>bank</title>login");
  server.Stall("/never.png");
  server.Handle("/login", [](SoupServerMessage* m) {
    soup_server_message_set_status(m, SOUP_STATUS_UNAUTHORIZED, nullptr);
    soup_message_headers_append(soup_server_message_get_response_headers(m), "WWW-Authenticate",
                                "Basic realm=\"bank\"");
  });
  const struct {
    const char* name;
    std::string page;
    size_t reports;  // frame reports to watch
  } cases[] = {
      {.name = "a frame moving every 200 ms",
       .page = "<iframe id=f width=1 height=1></iframe><script>var n=0;"
               "setInterval(function(){f.src='/bank?'+(n++)},200)</script>",
       .reports = 8},
      {.name = "a frame beside a picture that never comes",
       .page = "<img src='/never.png'><iframe src='/bank' width=1 height=1></iframe>",
       .reports = 1},
      {.name = "a frame asking for a login",
       .page = "<iframe src='/login' width=1 height=1></iframe>",
       .reports = 1},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "/page" + std::to_string(++n);
    server.Serve(path, c.page);
    urls.SetText(server.Url(path));
    form.URLsKeyDown(VK_RETURN, 0);
    ASSERT_TRUE(RunUntil([&] { return urls.text == server.Url(path) && reports.size() > 0; }));
    ASSERT_TRUE(RunUntil([&] { return form.History().VisitList().back() == server.Url(path); }));
    EXPECT_EQ(Misnamed(server.Url(path), c.reports), 0);
    // Still every report went to the history.
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [](const std::string& r) {
      return r.find("/bank") != r.npos || r.find("/login") != r.npos;
    }));
    browser.Stop();
  }
  ExpectConsistentRecord();
}

TEST_F(Restless, APageStartedNavigationShowsOnlyOnceItCommits) {
  server.Serve("/page", "<title>page</title>");
  server.Stall("/slow");
  Open(server.Url("/page"));
  Run("location.href='/slow'");
  ASSERT_TRUE(Reported(server.Url("/slow")));
  RoundTrip();
  // The old page stays on screen and usable: the box names it.
  EXPECT_TRUE(webkit_web_view_is_loading(browser.View()));
  EXPECT_EQ(urls.text, server.Url("/page"));
  EXPECT_EQ(status.text, server.Url("/page"));
  // The user's own navigation shows at once.
  server.Stall("/typed");
  Typed(server.Url("/typed"));
  EXPECT_TRUE(RunUntil([&] { return urls.text == server.Url("/typed"); }));
}

TEST_F(Restless, AScriptThatNeverEndsTrapsNobody) {
  // Asks the server, and waits for its answer, just before its loop.
  server.Serve("/looping", "");
  server.Serve("/busy",
               "<title>busy</title><script>setTimeout(function(){"
               "var x=new XMLHttpRequest();x.open('GET','/looping',false);x.send();"
               "for(;;){}},100)</script>");
  int loops = 0;
  const auto looping = [&] {
    return RunUntil([&] { return server.Hits("/looping") > loops; }) &&
           (loops = server.Hits("/looping"), true);
  };
  server.Serve("/frame-busy",
               "<title>frame</title><iframe src='/busy' width=10 height=10></iframe>");
  server.Serve("/next", "<title>next</title>");
  for (const char* path : {"/busy", "/frame-busy"}) {
    SCOPED_TRACE(path);
    Open(server.Url(path));
    // Caught in its loop.
    ASSERT_TRUE(looping());
    // A typed address reaches the server and shows.
    const int before = server.Hits("/next");
    Typed(server.Url("/next"));
    ASSERT_TRUE(RunUntil([&] { return server.Hits("/next") > before; }, 30000));
    EXPECT_TRUE(RunUntil([&] { return Title(browser.View()) == "next"; }));
  }
  // Refresh on the busy page reaches the server again.
  Open(server.Url("/busy"));
  ASSERT_TRUE(looping());
  const int busy = server.Hits("/busy");
  urls.SetText(server.Url("/busy"));
  form.RefreshAction.Execute();
  EXPECT_TRUE(RunUntil([&] { return server.Hits("/busy") > busy; }, 30000));
  // Stop on a busy page ends it, with a page saying so in its place.
  ASSERT_TRUE(looping());
  form.StopAction.Execute();
  EXPECT_TRUE(RunUntil([&] { return Title(browser.View()) == "Страница остановлена"; }));
  EXPECT_TRUE(RunUntil([&] { return urls.text == server.Url("/busy"); }));
}

TEST_F(Restless, HugeAddressesAreKeptCutAndTheWindowStaysLean) {
  server.Serve("/huge",
               "<title>huge</title><script>var big='x'.repeat(1<<20),n=0;"
               "setInterval(function(){location.hash=big+(n++)},120)</script>");
  server.Serve("/calm", "<title>calm</title>");
  server.Serve("/long", "<title>long</title>");
  Open(server.Url("/huge"));
  const double start = ResidentMiB();
  // Forty jumps of a megabyte each.
  // Refused, and the page, asking again, stopped.
  EXPECT_TRUE(RunUntil([&] { return Title(browser.View()) == "Страница остановлена"; }, 30000));
  EXPECT_EQ(urls.text, server.Url("/huge"));
  EXPECT_LT(ResidentMiB() - start, 64.0) << start;
  for (const std::string& r : form.History().VisitList()) EXPECT_LE(r.size(), MaxAddressBytes + 3);
  // A typed address reaches the server meanwhile.
  Open(server.Url("/calm"));
  EXPECT_TRUE(RunUntil([&] { return Title(browser.View()) == "calm"; }));
  // One long fragment, short of a refusal: kept cut, visibly.
  Open(server.Url("/long"));
  Run("location.hash='y'.repeat(32768)");
  const std::string longer = server.Url("/long#") + std::string(32768, 'y');
  ASSERT_TRUE(RunUntil([&] { return !reports.empty() && reports.back() == KeptAddress(longer); }));
  EXPECT_TRUE(form.History().VisitList().back().ends_with("…"));
  EXPECT_TRUE(RunUntil([&] { return urls.text == KeptAddress(longer); }));
  EXPECT_LT(ResidentMiB() - start, 64.0);
  ExpectConsistentRecord();
}

TEST_F(Restless, ADownloadTakesAnActionOfTheUsersNotAClock) {
  int asked = 0;
  windows.Downloads.ChooseSaveFile = [&](GtkWidget*, const TSaveOffer&, TSaveAnswer answer) {
    ++asked;
    answer(std::nullopt);
  };
  server.Serve("/file", "data", "application/octet-stream",
               {{"Content-Disposition", "attachment; filename=f.bin"}});
  server.Serve("/later",
               "<title>later</title><script>setTimeout(function(){"
               "location.href='/file';document.title='sent'},1500)</script>");
  server.Serve("/click",
               "<style>body{margin:0}</style><div style='width:400px;height:300px'>x</div>"
               "<script>onclick=function(){setTimeout(function(){"
               "location.href='/file';document.title='sent'},1500)}</script>");
  const auto held = [&] { return page.DownloadBars().Bars().size(); };
  // A typed page that sends a file of its own later: the address was a page,
  // and the file waits on the bar.
  Open(server.Url("/later"));
  ASSERT_TRUE(RunUntil([&] { return held() == 1; }));
  EXPECT_EQ(asked, 0);
  // A click, and the page's file long after it: the click is behind it.
  Open(server.Url("/click"));
  EXPECT_EQ(held(), 0u) << "gone with the user's navigation";
  ClickAt(browser.Widget(), 50, 50);
  ASSERT_TRUE(RunUntil([&] { return asked == 1; }));
  // Once: the page's next file is held.
  Run("setTimeout(function(){location.href='/file'},1500)");
  ASSERT_TRUE(RunUntil([&] { return held() == 1; }));
  // A typed address of a file is asked for, as ever.
  Open(server.Url("/file"));
  EXPECT_TRUE(RunUntil([&] { return asked == 2; }));
}

TEST_F(Restless, BackPassesOverAPageThatSentTheUserOnByItself) {
  server.Serve("/a", "<title>a</title>");
  server.Serve("/r", "<title>r</title><script>location.replace('/b')</script>");
  server.Serve("/b", "<title>b</title>");
  Open(server.Url("/a"));
  Typed(server.Url("/r"));
  ASSERT_TRUE(RunUntil([&] { return Title(browser.View()) == "b" && events.back() == ']'; }));
  EXPECT_EQ(passedOver, Strings{server.Url("/r")});
  // Back lands on the page before, not on the one that would send the user on.
  form.BackAction.Execute();
  EXPECT_TRUE(RunUntil([&] { return Title(browser.View()) == "a"; }));
  EXPECT_EQ(urls.text, server.Url("/a"));
  // It stays in the list, and Forward passes over it too.
  EXPECT_EQ(form.History().VisitList(),
            (Strings{server.Url("/a"), server.Url("/r"), server.Url("/b")}));
  form.ForwardActionUpdate();
  ASSERT_TRUE(form.ForwardAction.Execute());
  EXPECT_TRUE(RunUntil([&] { return Title(browser.View()) == "b"; }));
  EXPECT_EQ(server.Hits("/r"), 1);
}

TEST_F(Restless, TheWindowShowsNoUserInfoAndNoOwnAddress) {
  server.Serve("/page", "<title>page</title>");
  const std::string plain = server.Url("/page");
  const std::string posing =
      "http://www.bank.example:login@" + plain.substr(std::string("http://").size());
  Open(posing);
  EXPECT_TRUE(RunUntil([&] { return urls.text == plain && status.text == plain; })) << urls.text;
  // Its title may come after its load has ended.
  ASSERT_TRUE(RunUntil([&] { return Title(browser.View()) == "page"; }));
  // A page asking for the browser's own pages gets nothing of them.
  for (const char* own : {CrashedPageAddress, FailedPageAddress, RefusedPageAddress}) {
    SCOPED_TRACE(own);
    Run(std::string("location.href='") + own + "'");
    RoundTrip();
    Drain();
    EXPECT_EQ(Title(browser.View()), "page");
  }
  for (const std::string& r : form.History().VisitList()) EXPECT_EQ(r.find(OwnScheme), r.npos);
  for (const std::string& r : urls.list) EXPECT_EQ(r.find(OwnScheme), r.npos);
  EXPECT_EQ(urls.text, plain);
}

TEST_F(Restless, TheUsersWayOutWinsOverWhatThePageBeingLeftStarts) {
  int asked = 0;
  windows.Downloads.ChooseSaveFile = [&](GtkWidget*, const TSaveOffer&, TSaveAnswer answer) {
    ++asked;
    answer(std::nullopt);
  };
  server.Serve("/next", "<title>next</title>");
  server.Serve("/file", "data", "application/octet-stream",
               {{"Content-Disposition", "attachment; filename=page.bin"}});
  const struct {
    const char* name;
    const char* script;
    const char* requests;  // what the page asks for on its way out
  } cases[] = {
      {"its leave-page handler's timer, again at each try",
       "onbeforeunload=function(){setTimeout(function(){location.href='/loop?'+Date.now()},0)}",
       "/loop"},
      {"its unload handler", "onunload=function(){location.href='/loop?'+Date.now()}", "/loop"},
      {"its pagehide handler", "onpagehide=function(){location.href='/loop?'+Date.now()}", "/loop"},
      {"a file of its own as the user leaves",
       "onbeforeunload=function(){setTimeout(function(){location.href='/file'},0)}", "/file"},
      {"a frame with a file of its own as the user leaves",
       "onbeforeunload=function(){setTimeout(function(){var f=document.createElement('iframe');"
       "f.src='/file';document.body.appendChild(f)},0)}",
       "/file"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "/leaving" + std::to_string(++n);
    server.Serve(path,
                 std::string("<title>leaving</title><body><script>") + c.script + "</script>");
    Open(server.Url(path));
    Typed(server.Url("/next"));
    ASSERT_TRUE(RunUntil([&] { return Title(browser.View()) == "next"; }));
    EXPECT_TRUE(RunUntil([&] { return urls.text == server.Url("/next"); }));
    const int tries = server.Hits(c.requests);
    RunFor(500);
    EXPECT_EQ(server.Hits(c.requests), tries) << "the page's requests have ended";
    EXPECT_EQ(asked, 0) << "no file of the page's on the user's address";
  }
  ExpectConsistentRecord();
}

TEST_F(Restless, StopRefreshAndBackWinOverAPageLoopingOnItsWayOut) {
  server.Serve("/a", "<title>a</title>");
  server.Stall("/stalled");
  server.Serve("/looping",
               "<title>looping</title><script>onbeforeunload=function(){setTimeout(function(){"
               "location.href='/loop?'+Date.now()},0)}</script>");
  const auto quiet = [&] {
    const int tries = server.Hits("/loop");
    RunFor(500);
    return server.Hits("/loop") == tries;
  };
  Open(server.Url("/a"));
  Open(server.Url("/looping"));
  // Back lands on the page before.
  form.BackAction.Execute();
  ASSERT_TRUE(RunUntil([&] { return Title(browser.View()) == "a"; }));
  EXPECT_TRUE(quiet());
  // Refresh loads the page again.
  Open(server.Url("/looping"));
  Run("window.old=1");
  form.RefreshAction.Execute();
  ASSERT_TRUE(RunUntil([&] {
    return !webkit_web_view_is_loading(browser.View()) && Title(browser.View()) == "looping" &&
           Eval(browser.View(), "typeof old") == "undefined";
  }));
  EXPECT_TRUE(quiet());
  EXPECT_EQ(urls.text, server.Url("/looping"));
  // Stopped on the way to an address that never answers: the page sends the
  // user nowhere.
  Typed(server.Url("/stalled"));
  ASSERT_TRUE(RunUntil([&] { return server.Hits("/stalled") >= 1; }));
  RunFor(300);
  form.StopAction.Execute();
  EXPECT_TRUE(quiet());
  // As it was; or, ended for cutting into the user's navigation (the user's
  // then made again), it says so.
  EXPECT_TRUE(RunUntil([&] {
    const std::string title = Title(browser.View());
    return title == "looping" || title == "Страница остановлена";
  })) << Title(browser.View());
  EXPECT_TRUE(RunUntil([&] { return urls.text == server.Url("/looping"); }));
  ExpectConsistentRecord();
}

TEST_F(Restless, APageSendingItselfOnFasterThanAPersonCouldIsStopped) {
  server.Serve("/spin",
               "<title>spin</title><script>var n=0;setInterval(function(){"
               "location.href='/spin?'+(n++)},10)</script>");
  // A short chain of pages sending the user on by script goes its way.
  server.Serve("/r1", "<script>location.replace('/r2')</script>");
  server.Serve("/r2", "<script>location.replace('/r3')</script>");
  server.Serve("/r3", "<title>r3</title>");
  Open(server.Url("/r1"));
  EXPECT_TRUE(RunUntil([&] { return Title(browser.View()) == "r3"; }));
  Open(server.Url("/spin"));
  EXPECT_TRUE(RunUntil([&] { return Title(browser.View()) == "Страница остановлена"; }));
  EXPECT_LT(server.Hits("/spin"), 30);
  const int tries = server.Hits("/spin");
  RunFor(500);
  EXPECT_EQ(server.Hits("/spin"), tries);
}

}  // namespace
}  // namespace yikes::test
