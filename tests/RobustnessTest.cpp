// The engine under harm: its sandbox, killed content, refused certificates
// and addresses no one should type.
#include <signal.h>
#include <unistd.h>

#include "browser/OwnPages.h"
#include "tests/RobustFixture.h"

namespace yikes::test {
namespace {

constexpr const char* CrashedTitle = "Страница перестала работать";
constexpr const char* RefusedTitle = "Соединение не защищено";
constexpr const char* FailedTitle = "Страница не открылась";

// An address on loopback where nothing listens: a port just let go.
std::string ClosedPortUrl() {
  GSocket* socket =
      g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr);
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* any = g_inet_socket_address_new(loopback, 0);
  g_socket_bind(socket, any, FALSE, nullptr);
  GSocketAddress* bound = g_socket_get_local_address(socket, nullptr);
  const guint16 port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
  g_object_unref(bound);
  g_object_unref(any);
  g_object_unref(loopback);
  g_socket_close(socket, nullptr);
  g_object_unref(socket);
  return "http://127.0.0.1:" + std::to_string(port) + "/page";
}

// The link's text, such as "net:[4026531840]", names the namespace, so two processes share one
// exactly when their texts match. Returns "" when the link can't be read.
std::string Namespace(const std::string& pid, const char* kind) {
  char target[256] = {};
  const std::string link = "/proc/" + pid + "/ns/" + kind;
  const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
  // readlink adds no terminating zero, so the length comes from its result.
  return n > 0 ? std::string(target, static_cast<size_t>(n)) : "";
}

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Serves a page whose title counts the times it was served.
void ServeCounted(RobustServer& server, const std::string& path, const std::string& name) {
  // Shared because std::function may copy the handler: the copies then go on with one count. It is
  // raised before use, so the first page served as "load" is titled "load 1".
  auto count = std::make_shared<int>(0);
  server.Handle(path, [count, name](SoupServerMessage* msg) {
    const std::string body = "<title>" + name + " " + std::to_string(++*count) + "</title>";
    soup_server_message_set_status(msg, 200, nullptr);
    soup_server_message_set_response(msg, "text/html", SOUP_MEMORY_COPY, body.data(), body.size());
  });
}

// Counts the ends of the page's process and offers the means to cause them. The count goes up once
// for each signal from the view, however many processes KillContent struck.
class Harm : public Browsing {
 protected:
  Harm() {
    g_signal_connect(browser.View(), "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason,
                                    gpointer self) { ++static_cast<Harm*>(self)->crashes; }),
                     this);
  }
  // The view belongs to the base class and outlives this part of the object, so a signal during
  // teardown would otherwise write to a counter already gone.
  ~Harm() override { g_signal_handlers_disconnect_by_data(browser.View(), this); }

  // SIGKILL can't be caught, so the content gets no chance to tidy up. A failed ASSERT here leaves
  // this function, not the test that called it.
  void KillContent() {
    const std::vector<pid_t> pids = WebProcesses();
    ASSERT_FALSE(pids.empty());
    for (pid_t pid : pids) ASSERT_EQ(kill(pid, SIGKILL), 0);
  }
  // Waits for the title rather than reading it once, since pages arrive through the event loop.
  bool Shows(const std::string& title) {
    return RunUntil([&] { return Title(browser.View()) == title; });
  }

  int crashes = 0;
};

TEST_F(Harm, WebContentRunsInASandbox) {
  // A file of the user's that the page's process must not reach, though the
  // browser itself may open it.
  const std::string secret = std::string(g_get_home_dir()) + "/secret.html";
  ASSERT_TRUE(g_file_set_contents(secret.c_str(), "<title>secret</title>", -1, nullptr));
  server.Serve("/", "<title>t</title>");
  Open(server.Url("/"));
  const std::vector<pid_t> pids = WebProcesses();
  ASSERT_FALSE(pids.empty());
  for (pid_t pid : pids) {
    const std::string id = std::to_string(pid);
    // Compares mount, process and network namespaces with the browser's own. The ASSERT comes
    // first because an unreadable link of its own would make the comparison worthless.
    for (const char* kind : {"mnt", "pid", "net"}) {
      ASSERT_NE(Namespace("self", kind), "");
      EXPECT_NE(Namespace(id, kind), Namespace("self", kind)) << kind << " of " << id;
    }
    // /proc/PID/root is the file system as that process sees it. The check of /usr below proves
    // that the view through it works, so a missing file means hidden rather than unreadable.
    EXPECT_FALSE(g_file_test(("/proc/" + id + "/root" + secret).c_str(), G_FILE_TEST_EXISTS));
    EXPECT_TRUE(g_file_test(("/proc/" + id + "/root/usr").c_str(), G_FILE_TEST_IS_DIR));
  }
  // The same file opens once its address is typed, so the sandbox takes nothing from the user.
  Open("file://" + secret);
  EXPECT_TRUE(Shows("secret"));
}

TEST_F(Harm, KilledContentShowsOwnPageAndRefreshLoadsItAgain) {
  ServeCounted(server, "/p", "load");
  const std::string url = server.Url("/p");
  Open(url);
  ASSERT_TRUE(Shows("load 1"));
  // Taken before the first kill; neither crashes nor refreshes may add a visit.
  const Strings visits = form.History().VisitList();
  // Round 1 goes from "load 1" to the own page with one report and "[]", then Refresh brings "load
  // 2" and a second "[]". Repeating it 20 times shows that recovery doesn't wear out.
  for (int i = 1; i <= 20; ++i) {
    SCOPED_TRACE(i);
    KillContent();
    ASSERT_TRUE(RunUntil([&] { return crashes == i; }));
    ASSERT_TRUE(Shows(CrashedTitle));
    EXPECT_NE(Eval(browser.View(), "document.body.innerText").find("«Обновить»"),
              std::string::npos);
    // The own page went by the window unseen: the address stays to reload.
    EXPECT_EQ(reports, Strings(static_cast<size_t>(i), url));
    EXPECT_EQ(urls.text, url);
    EXPECT_EQ(form.History().VisitList(), visits);
    EXPECT_EQ(events, Repeat("[]", i));
    form.RefreshClick();
    ASSERT_TRUE(Shows("load " + std::to_string(i + 1)));
    ASSERT_TRUE(RunUntil([&] { return events == Repeat("[]", i + 1); })) << events;
  }
  // One load from Open and 20 from Refresh: the own page never asked the server for anything.
  EXPECT_EQ(server.Hits("/p"), 21);
  // Killed again on its own page, it rests until the user asks.
  KillContent();
  ASSERT_TRUE(Shows(CrashedTitle));
  KillContent();
  // The loop made 20 crashes and the two kills here make 22. The title can't tell the second own
  // page from the first, so the count is what is awaited.
  ASSERT_TRUE(RunUntil([&] { return crashes == 22; }));
  form.RefreshClick();
  ASSERT_TRUE(Shows("load 22"));
  // After 22 loads the address still stands in the list once.
  EXPECT_EQ(urls.list, Strings{url});
  EXPECT_EQ(Eval(browser.View(), "6 * 7"), "42");
  EXPECT_EQ(errors, 0);
}

TEST_F(Harm, ContentKilledMidLoadStillEndsTheLoad) {
  server.Stall("/slow");
  ServeCounted(server, "/next", "next");
  // Typed by hand because Open waits for the end of the load, and a stalled one has none.
  urls.SetText(server.Url("/slow"));
  form.URLsKeyDown(VK_RETURN, 0);
  // Both conditions are needed: "[" says the window knows of the load, the hit says the request is
  // out. Only then does the kill fall in the middle.
  ASSERT_TRUE(RunUntil([&] { return events == "[" && server.Hits("/slow") == 1; }));
  EXPECT_EQ(fakeWindow.stopImage, StopImageLoading);
  KillContent();
  ASSERT_TRUE(Shows(CrashedTitle));
  // The kill closes the open bracket, and showing the own page adds no pair.
  EXPECT_EQ(events, "[]");
  EXPECT_EQ(fakeWindow.stopImage, StopImageIdle);
  Open(server.Url("/next"));
  ASSERT_TRUE(Shows("next 1"));
  EXPECT_EQ(events, "[][]");
}

// An end the program asks for itself through WebKit counts as a termination too, but must not
// bring up the crash page.
TEST_F(Harm, ContentEndedOnPurposeGetsNoPage) {
  Strings started;
  g_signal_connect(browser.View(), "load-changed",
                   G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer seen) {
                     if (event == WEBKIT_LOAD_STARTED)
                       static_cast<Strings*>(seen)->push_back(webkit_web_view_get_uri(view));
                   }),
                   &started);
  server.Stall("/slow");
  ServeCounted(server, "/next", "next");
  urls.SetText(server.Url("/slow"));
  form.URLsKeyDown(VK_RETURN, 0);
  ASSERT_TRUE(RunUntil([&] { return events == "[" && server.Hits("/slow") == 1; }));
  webkit_web_view_terminate_web_process(browser.View());
  ASSERT_TRUE(RunUntil([&] { return crashes == 1; }));
  // The load it cut is over; what comes next is the caller's.
  EXPECT_EQ(events, "[]");
  EXPECT_EQ(fakeWindow.stopImage, StopImageIdle);
  EXPECT_FALSE(IsOwnPage(webkit_web_view_get_uri(browser.View())));
  Open(server.Url("/next"));
  ASSERT_TRUE(Shows("next 1"));
  // Exactly two loads began; an own page shown in between would have been a third entry.
  EXPECT_EQ(started, (Strings{server.Url("/slow"), server.Url("/next")}));
  EXPECT_EQ(events, "[][]");
  EXPECT_EQ(errors, 0);
  // `started` is a local variable while the view belongs to the fixture, so the handler must go
  // before the test returns.
  g_signal_handlers_disconnect_by_data(browser.View(), &started);
}

// An emission hook sees the signal even when a handler stops it.
gboolean CountTlsFailure(GSignalInvocationHint*, guint n, const GValue* values, gpointer data) {
  if (n >= 4) {
    auto* seen = static_cast<std::vector<GTlsCertificateFlags>*>(data);
    seen->push_back(static_cast<GTlsCertificateFlags>(g_value_get_flags(&values[3])));
  }
  return TRUE;
}

TEST_F(Harm, BadCertificateShowsRefusalAndLoadsNothing) {
  std::string problem;
  GTlsCertificate* certificate = MakeSelfSignedCertificate(problem);
  ASSERT_NE(certificate, nullptr) << problem;
  RobustServer tls(certificate);
  g_object_unref(certificate);
  tls.Serve("/page", "<title>secret page</title>");
  tls.Serve("/script.js", "document.title = 'script ran'", "text/javascript");

  std::vector<GTlsCertificateFlags> failures;
  const guint signal = g_signal_lookup("load-failed-with-tls-errors", WEBKIT_TYPE_WEB_VIEW);
  // The hook hangs on the signal itself, not on one view, and writes to the local `failures`, so
  // it is removed at the end.
  const gulong hook = g_signal_add_emission_hook(signal, 0, CountTlsFailure, &failures, nullptr);

  Open(tls.Url("/page"));
  EXPECT_TRUE(Shows(RefusedTitle));
  // Checked before the second page opens, so the one failure is surely that of the typed address.
  ASSERT_EQ(failures.size(), 1u);
  // No known authority signed the certificate, as it vouches for itself.
  EXPECT_TRUE(failures[0] & G_TLS_CERTIFICATE_UNKNOWN_CA);
  EXPECT_NE(Eval(browser.View(), "document.body.innerText").find(tls.Url("/page")),
            std::string::npos);
  // The address asked for stays the window's; the refusal is no navigation.
  EXPECT_EQ(reports, Strings{tls.Url("/page")});
  EXPECT_EQ(urls.text, tls.Url("/page"));

  // Nor does a page's script come over such a connection.
  server.Serve("/uses-script",
               "<title>plain</title><script src='" + tls.Url("/script.js") + "'></script>");
  Open(server.Url("/uses-script"));
  EXPECT_TRUE(Shows("plain"));
  EXPECT_EQ(Eval(browser.View(), "document.title"), "plain");

  // The refusal comes during the handshake, before an HTTP request is sent, so neither the page
  // nor the script was ever asked for.
  EXPECT_EQ(tls.TotalHits(), 0);
  EXPECT_EQ(events, "[][]");
  g_signal_remove_emission_hook(signal, hook);
}

TEST_F(Harm, AFailedLoadShowsOwnPageNamingTheAddressAndRefreshTriesAgain) {
  ServeCounted(server, "/before", "before");
  Open(server.Url("/before"));
  ASSERT_TRUE(Shows("before 1"));
  const std::string url = ClosedPortUrl();
  struct Case {
    const char* name;
    std::string address;
    std::string shown;  // in the box at rest
  };
  // The two cases fail at different steps: a refused connection, and a name lookup that can't
  // succeed because ".invalid" is reserved.
  const Case cases[] = {
      {.name = "nothing listens", .address = url, .shown = url},
      {.name = "no such host",
       .address = "http://nowhere.invalid/",
       .shown = "http://nowhere.invalid/"},
  };
  int served = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good page comes before each bad address, so a box or status left over from it would be
    // noticed. The counter started at 1, so the cases expect "before 2" and "before 3".
    Open(server.Url("/before"));
    ASSERT_TRUE(Shows("before " + std::to_string(++served)));
    Open(c.address);
    ASSERT_TRUE(Shows(FailedTitle));
    const std::string text = Eval(browser.View(), "document.body.innerText");
    EXPECT_NE(text.find("Не удалось открыть " + c.shown), std::string::npos) << text;
    EXPECT_NE(text.find("«Обновить»"), std::string::npos) << text;
    // The box and the status name the address that failed, not the page before.
    EXPECT_TRUE(RunUntil([&] { return !settled.empty() && settled.back() == c.shown; }));
    EXPECT_EQ(urls.text, c.shown);
    EXPECT_EQ(status.text, c.shown);
  }
  // Refresh tries the address again: a second load, failed in its turn.
  Open(server.Url("/before"));
  ASSERT_TRUE(Shows("before " + std::to_string(++served)));
  Open(url);
  ASSERT_TRUE(Shows(FailedTitle));
  ASSERT_TRUE(RunUntil([&] { return !settled.empty() && settled.back() == url; }));
  // Refresh must add exactly one "[]" to this. The own page looks the same both times, so the
  // events are what proves a second try.
  const std::string before = events;
  form.RefreshClick();
  ASSERT_TRUE(RunUntil([&] { return events == before + "[]"; })) << events;
  EXPECT_TRUE(Shows(FailedTitle));
  EXPECT_TRUE(RunUntil([&] { return settled.back() == url; }));
  EXPECT_EQ(reports.back(), url);
  EXPECT_EQ(errors, 0);
}

TEST_F(Harm, BadAddressesBreakNothing) {
  ServeCounted(server, "/ok", "ok");
  const std::string base = server.Url("");
  const std::string page = std::string(g_get_home_dir()) + "/page.html";
  ASSERT_TRUE(g_file_set_contents(page.c_str(), "<title>file</title>", -1, nullptr));
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"blanks", "  \t "},
      {"megabyte", base + "/" + std::string(1 << 20, 'a')},
      {"controls", base + "/a\x01\x02\tb\r\nc\x7f"},
      {"only controls", "\x01\x02\x1b"},
      {"script", "javascript:document.title='js'"},
      {"empty script", "javascript:"},
      {"data", "data:text/html,<title>data</title>d"},
      {"file", "file://" + page},
      {"blank page", "about:blank"},
      {"broken escapes", base + "/%zz%"},
      {"international domain", "http://пример.испытание/"},
      {"open bracket", "http://[::1"},
      {"colon", ":"},
      {"scheme only", "http://"},
      {"blanks around", "  " + base.substr(7) + "/ok \n"},
      {"mail", "mailto:a@b"},
      {"unknown scheme", "nowhere:x"},
      {"own page", "yikes-own:crashed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    urls.SetText(c.text);
    form.URLsKeyDown(VK_RETURN, 0);
    // The view comes to rest, with a load or without one.
    ASSERT_TRUE(RunUntil([&] { return !webkit_web_view_is_loading(browser.View()); }));
    // Whatever it did, the window goes on: the next address loads and is seen.
    const int served = server.Hits("/ok");
    Open(server.Url("/ok"));
    ASSERT_TRUE(Shows("ok " + std::to_string(served + 1)));
    EXPECT_EQ(reports.back(), server.Url("/ok"));
    EXPECT_EQ(urls.text, server.Url("/ok"));
    // Surviving means that the content process never ended, not that it was brought back in time.
    EXPECT_EQ(crashes, 0);
    EXPECT_FALSE(WebProcesses().empty());
    EXPECT_EQ(errors, 0);
    ExpectConsistentRecord();
  }
}

TEST_F(Harm, EmptyOrBlankAddressLeavesThePage) {
  ServeCounted(server, "/p", "p");
  Open(server.Url("/p"));
  ASSERT_TRUE(Shows("p 1"));
  // Empty, blanks alone, and a tab with a control character must all count as no address.
  for (const char* text : {"", "   ", "\t\x01"}) {
    urls.SetText(text);
    form.URLsKeyDown(VK_RETURN, 0);
    // A load asked for would be under way by now, or its page shown.
    RoundTrip();
    EXPECT_FALSE(webkit_web_view_is_loading(browser.View()));
    EXPECT_EQ(Title(browser.View()), "p 1");
    EXPECT_STREQ(webkit_web_view_get_uri(browser.View()), server.Url("/p").c_str());
  }
  // The pair is from the first page; none of the three texts began a load.
  EXPECT_EQ(events, "[]");
}

TEST_F(Harm, AddressWithBlanksAroundOpens) {
  ServeCounted(server, "/p", "p");
  // Appended rather than `" " + ...`: GCC 12 at -O3 warns falsely of an
  // overlapping copy (-Wrestrict) inside operator+ on a temporary.
  std::string address = " ";
  address += server.Url("/p").substr(7);
  address += "\t\n";
  Open(address);
  EXPECT_TRUE(Shows("p 1"));
  EXPECT_EQ(reports, Strings{server.Url("/p")});
}

}  // namespace
}  // namespace yikes::test
