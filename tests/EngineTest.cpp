// The real engine under Xvfb, serving from 127.0.0.1, wired to the window's
// logic through fakes of the other controls.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <sys/socket.h>

#include <cstdio>

#include "browser/OwnPages.h"
#include "browser/WebBrowser.h"
#include "core/Constants.h"
#include "core/WebSearch.h"
#include "tests/Fakes.h"
#include "tests/GtkTestKit.h"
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

// A port of 127.0.0.1 where nothing listens.
unsigned FreePort() {
  GSocket* socket =
      g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr);
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* any = g_inet_socket_address_new(loopback, 0);
  g_socket_bind(socket, any, TRUE, nullptr);
  GSocketAddress* bound = g_socket_get_local_address(socket, nullptr);
  const unsigned port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
  for (gpointer object : {gpointer(bound), gpointer(any), gpointer(loopback), gpointer(socket)})
    g_object_unref(object);
  return port;
}

// A server on 127.0.0.1 that reads each request and hangs up without an
// answer: closing the connection, or resetting it. Each connection in a
// thread of its own: the engine may connect well before it asks.
class HangUpServer {
 public:
  explicit HangUpServer(bool reset) : Reset_(reset) {
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* any = g_inet_socket_address_new(loopback, 0);
    GSocketAddress* bound = nullptr;
    g_socket_listener_add_address(G_SOCKET_LISTENER(Service_), any, G_SOCKET_TYPE_STREAM,
                                  G_SOCKET_PROTOCOL_TCP, nullptr, &bound, nullptr);
    Port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
    for (gpointer object : {gpointer(bound), gpointer(any), gpointer(loopback)})
      g_object_unref(object);
    g_signal_connect(Service_, "run", G_CALLBACK(Run), this);
    g_socket_service_start(Service_);
  }
  ~HangUpServer() {
    g_socket_service_stop(Service_);
    g_socket_listener_close(G_SOCKET_LISTENER(Service_));
    g_object_unref(Service_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port_) + "/"; }

 private:
  static gboolean Run(GThreadedSocketService*, GSocketConnection* connection, GObject*,
                      gpointer self) {
    GSocket* socket = g_socket_connection_get_socket(connection);
    char request[4096];
    g_socket_receive(socket, request, sizeof request, nullptr, nullptr);
    if (static_cast<HangUpServer*>(self)->Reset_) {
      const linger abort{1, 0};
      setsockopt(g_socket_get_fd(socket), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    return TRUE;
  }

  bool Reset_;
  GSocketService* Service_ = g_threaded_socket_service_new(-1);
  unsigned Port_ = 0;
};

// The browser's own pages for a failed load, each in Russian.
class FailedLoad : public Engine {
 protected:
  // Opens the address and waits for the own page with the title.
  std::string Failed(const std::string& address, const char* title = "Страница не открылась") {
    // Another own page of the same title may be on screen.
    Eval(browser.View(), "document.title = ''");
    Open(address);
    EXPECT_TRUE(RunUntil([&] { return Title(browser.View()) == title; }))
        << address << ": " << Title(browser.View());
    return Eval(browser.View(), "document.body.innerText");
  }
  std::string Reason() {
    return Eval(browser.View(), "document.getElementById('reason').textContent");
  }
};

TEST_F(FailedLoad, EachErrorTheEngineReportsIsSaidInRussian) {
  http.Redirect("/loop", 302, "/loop");
  HangUpServer closing(false), resetting(true);
  const struct {
    std::string address;
    const char* reason;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(FreePort()) + "/", "отказал в соединении"},
      // No name resolves in here.
      {"http://nosuchhost.invalid/", "Сайт не найден"},
      {"http://сайт.рф/", "Сайт не найден"},
      {closing.Url(), "Соединение с сервером оборвалось"},
      {resetting.Url(), "Соединение с сервером оборвалось"},
      {http.Url("/loop"), "перенаправляет запрос по кругу"},
      {"foo:bar", "не открывает адреса такого вида"},
      {"http://[bad", "Адрес записан с ошибкой"},
      {"file:///nonexistent/page.html", "Такого файла нет"},
      // Anything else: the engine's domain and code.
      {"ftp://127.0.0.1/", "(ошибка «WebKitInternal», код 0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const std::string text = Failed(c.address);
    EXPECT_NE(Reason().find(c.reason), std::string::npos) << text;
    // Nothing of the engine's English.
    for (const char* english : {"Error", "rror", "resolv", "redirect", "URL", "Connection"})
      EXPECT_EQ(text.find(english), std::string::npos) << text;
    // The box names what failed.
    EXPECT_TRUE(RunUntil([&] { return !settled.empty(); }));
  }
  EXPECT_EQ(errors, 0);
}

TEST_F(FailedLoad, AnAddressIsShownAsTextWhateverItHolds) {
  const std::string hostile = "http://a b/<img id=x src=/ onerror=\"document.title='run'\">&amp;";
  const std::string text = Failed(hostile);
  EXPECT_NE(text.find("<img id=x"), std::string::npos) << text;
  EXPECT_NE(text.find("&amp;"), std::string::npos) << text;
  EXPECT_EQ(Eval(browser.View(), "String(document.getElementById('x'))"), "null");
  EXPECT_EQ(Eval(browser.View(), "document.images.length"), "0");
}

TEST_F(FailedLoad, WordsTypedForAnAddressOfferOneLinkToSearchTheWebForThem) {
  http.Serve("/search", "<title>found</title>");
  g_setenv("YIKES_SEARCH_URL", (http.Url("/search") + "?q=%s").c_str(), TRUE);
  for (const std::string words : {"погода в москве", "погода", "<b id=x>&amp;</b> a"}) {
    SCOPED_TRACE(words);
    const std::string text = Failed(words, "Это не адрес сайта");
    EXPECT_NE(text.find("«" + words + "» — не адрес сайта"), std::string::npos) << text;
    EXPECT_EQ(Eval(browser.View(), "String(document.getElementById('x'))"), "null");
    EXPECT_EQ(Eval(browser.View(), "document.links.length"), "1");
    EXPECT_EQ(Eval(browser.View(), "document.getElementById('search').href"),
              SearchAddress(words, SearchTemplate()));
  }
  // The engine was asked for the text as typed, fixed up as any.
  EXPECT_EQ(reports.front(), "http://погода в москве");
  // Not words: the reason as ever.
  Failed("погода.invalid");
  EXPECT_NE(Reason().find("Сайт не найден"), std::string::npos);

  // The link is the user's own navigation to the search.
  Failed("погода в москве", "Это не адрес сайта");
  const std::string at = Eval(browser.View(),
                              "(r => Math.round(r.left + 5) + ' ' + Math.round(r.top + r.height / "
                              "2))(document.getElementById('search').getBoundingClientRect())");
  double x = 0, y = 0;
  ASSERT_EQ(std::sscanf(at.c_str(), "%lf %lf", &x, &y), 2) << at;
  ClickAt(browser.Widget(), x, y);
  ASSERT_TRUE(RunUntil([&] { return Title(browser.View()) == "found"; }));
  EXPECT_EQ(http.Requests().back(), "/search");
  EXPECT_EQ(urls.text, SearchAddress("погода в москве", SearchTemplate()));
  g_unsetenv("YIKES_SEARCH_URL");
  EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace yikes::test
