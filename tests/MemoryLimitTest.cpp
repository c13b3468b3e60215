// A page's content process under a memory limit: ended past it, with the
// browser's own page in its place. A program of its own: the limit holds only
// if set before the first browser exists.
#include "browser/EngineContext.h"
#include "browser/OwnPages.h"
#include "tests/RobustFixture.h"

namespace yikes::test {
namespace {

// Ended past 256 MB: small enough for any test machine, far above what the
// process needs to show a page.
constexpr TEngineLimits TestLimits{128, 2.0, 0.5};

// Grows by 64 MB of written typed arrays per turn; stops at 1 GB so that a
// limit that never bites fails the test instead of the machine.
const char* HogPage =
    "<title>hog</title><script>const kept = [];"
    "function grow() {"
    "  for (let i = 0; i < 4 && kept.length < 64; ++i) kept.push(new Uint8Array(16 << 20).fill(1));"
    "  document.title = 'hog ' + kept.length * 16;"
    "  if (kept.length < 64) setTimeout(grow, 0);"
    "}"
    "grow();</script>";

TEST_F(Browsing, PageOverTheMemoryLimitIsEndedAndRefreshLoadsItAgain) {
  // Settable only while the context is made.
  GParamSpec* property = g_object_class_find_property(G_OBJECT_GET_CLASS(SharedWebContext()),
                                                      "memory-pressure-settings");
  ASSERT_NE(property, nullptr);
  EXPECT_TRUE(property->flags & G_PARAM_CONSTRUCT_ONLY);

  std::vector<WebKitWebProcessTerminationReason> ended;
  g_signal_connect(
      browser.View(), "web-process-terminated",
      G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer seen) {
        static_cast<std::vector<WebKitWebProcessTerminationReason>*>(seen)->push_back(reason);
      }),
      &ended);
  // The hog the first time, a quiet page after.
  auto served = std::make_shared<int>(0);
  server.Handle("/p", [served](SoupServerMessage* msg) {
    const std::string body =
        ++*served == 1 ? HogPage : "<title>quiet " + std::to_string(*served) + "</title>";
    soup_server_message_set_status(msg, 200, nullptr);
    soup_server_message_set_response(msg, "text/html", SOUP_MEMORY_COPY, body.data(), body.size());
  });
  const std::string url = server.Url("/p");
  Open(url);
  ASSERT_TRUE(RunUntil([&] { return !ended.empty(); }, 60000)) << Title(browser.View());
  EXPECT_EQ(ended[0], WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT);
  ASSERT_TRUE(RunUntil([&] { return Title(browser.View()) == "Странице не хватило памяти"; }))
      << Title(browser.View());
  EXPECT_STREQ(webkit_web_view_get_uri(browser.View()), MemoryPageAddress);
  EXPECT_NE(Eval(browser.View(), "document.body.innerText").find("«Обновить»"), std::string::npos);
  // The own page went by the window unseen: the address stays to reload.
  EXPECT_EQ(reports, Strings{url});
  EXPECT_EQ(urls.text, url);
  EXPECT_EQ(events, "[]");

  form.RefreshAction.Execute();
  ASSERT_TRUE(RunUntil([&] { return Title(browser.View()) == "quiet 2"; }))
      << Title(browser.View());
  EXPECT_EQ(server.Hits("/p"), 2);
  EXPECT_EQ(ended.size(), 1u);
  EXPECT_EQ(errors, 0);
  g_signal_handlers_disconnect_by_data(browser.View(), &ended);
}

}  // namespace
}  // namespace yikes::test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  auto app = Gtk::Main(argc, argv);
  yikes::SetEngineLimits(yikes::test::TestLimits);
  return RUN_ALL_TESTS();
}
