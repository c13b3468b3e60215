// Whom the user trusts: a refused certificate passed only on the user's own
// press, for that host and that certificate; a site's login asked in a
// prompt that names the site and lets go on Escape.
#include <glib/gstdio.h>

#include <cstdio>
#include <memory>

#include "browser/OwnPages.h"
#include "core/PageSecurity.h"
#include "page/PopupWindow.h"
#include "tests/GtkTestKit.h"
#include "tests/RobustFixture.h"

namespace yikes::test {
namespace {

constexpr const char* RefusedTitle = "Соединение не защищено";

// What the openssl tool reads as the certificate's SHA-256 fingerprint.
std::string OpensslFingerprint(GTlsCertificate* certificate) {
  gchar* pem = nullptr;
  g_object_get(certificate, "certificate-pem", &pem, nullptr);
  gchar* dir = g_dir_make_tmp("yikes-pem-XXXXXX", nullptr);
  const std::string file = std::string(dir) + "/cert.pem";
  g_file_set_contents(file.c_str(), pem, -1, nullptr);
  const char* argv[] = {"openssl", "x509", "-noout",     "-fingerprint",
                        "-sha256", "-in",  file.c_str(), nullptr};
  gchar* out = nullptr;
  g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
               &out, nullptr, nullptr, nullptr);
  std::string text = out ? out : "";
  g_free(out);
  g_free(pem);
  g_unlink(file.c_str());
  g_rmdir(dir);
  g_free(dir);
  // "sha256 Fingerprint=AB:CD:…\n"
  const size_t at = text.find('=');
  if (at == std::string::npos) return "";
  text = text.substr(at + 1);
  while (!text.empty() && g_ascii_isspace(text.back())) text.pop_back();
  return text;
}

// Every label's text in a window, in order.
std::string Labels(Gtk::Widget& widget) {
  std::string text;
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) text += label->get_text() + "\n";
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : container->get_children()) text += Labels(*child);
  return text;
}

// The navigations to the refused page's answers asked of one view.
struct Answers {
  WebKitWebView* view;
  Strings seen;
};

// An emission hook sees the navigations whoever decides them.
gboolean SeeAnswer(GSignalInvocationHint*, guint n, const GValue* values, gpointer data) {
  auto* answers = static_cast<Answers*>(data);
  if (n >= 3 && g_value_get_object(&values[0]) == answers->view &&
      g_value_get_enum(&values[2]) == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* decision = WEBKIT_NAVIGATION_POLICY_DECISION(g_value_get_object(&values[1]));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(
        webkit_navigation_policy_decision_get_navigation_action(decision)));
    if (uri != nullptr && g_str_has_prefix(uri, RefusedPageAddress)) answers->seen.push_back(uri);
  }
  return TRUE;
}

class Trust : public Browsing {
 protected:
  bool Shows(WebKitWebView* view, const std::string& title) {
    return RunUntil([&] { return Title(view) == title; });
  }
  bool Shows(const std::string& title) { return Shows(browser.View(), title); }
  // The page's element's centre, in the view's coordinates.
  void Press(TWebBrowser& in, const std::string& selector) {
    const std::string at = Eval(in.View(),
                                "(r => Math.round(r.left + r.width / 2) + ' ' + Math.round(r.top + "
                                "r.height / 2))(document.querySelector('" +
                                    selector + "').getBoundingClientRect())");
    double x = 0, y = 0;
    ASSERT_EQ(std::sscanf(at.c_str(), "%lf %lf", &x, &y), 2) << selector << ": " << at;
    ClickAt(in.Widget(), x, y);
  }
  std::string Token() { return Eval(browser.View(), "document.querySelector('[name=n]').value"); }
  GTlsCertificate* NewCertificate() {
    std::string problem;
    GTlsCertificate* certificate = MakeSelfSignedCertificate(problem);
    EXPECT_NE(certificate, nullptr) << problem;
    return certificate;
  }
};

TEST_F(Trust, RefusedPageNamesHostAndCertificateAndLeavesByDefault) {
  GTlsCertificate* certificate = NewCertificate();
  ASSERT_NE(certificate, nullptr);
  const std::string fingerprint = OpensslFingerprint(certificate);
  ASSERT_EQ(fingerprint.size(), 32u * 3 - 1) << fingerprint;
  RobustServer tls(certificate);
  g_object_unref(certificate);
  tls.Serve("/page", "<title>secret page</title>");
  server.Serve("/before", "<title>before</title>");

  struct Case {
    const char* name;
    bool pageBefore;
    bool byKey;  // Enter on the button in focus, else a click on «Уйти»
  };
  const Case cases[] = {
      {"nothing before, Enter", false, true},
      {"a page before, click", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.pageBefore) {
      Open(server.Url("/before"));
      ASSERT_TRUE(Shows("before"));
    }
    Open(tls.Url("/page"));
    ASSERT_TRUE(Shows(RefusedTitle));
    // The refused page stands for the address refused, not the page before.
    EXPECT_TRUE(RunUntil([&] { return !settled.empty() && settled.back() == tls.Url("/page"); }))
        << settled.back();
    EXPECT_EQ(urls.text, tls.Url("/page"));
    EXPECT_EQ(status.text, tls.Url("/page"));
    const std::string text = Eval(browser.View(), "document.body.innerText");
    EXPECT_NE(text.find("Сайт 127.0.0.1 не подтвердил"), std::string::npos) << text;
    EXPECT_NE(text.find("неизвестным издателем"), std::string::npos) << text;
    EXPECT_NE(text.find(fingerprint), std::string::npos) << text;
    EXPECT_TRUE(
        RunUntil([&] { return Eval(browser.View(), "document.activeElement.id") == "leave"; }));
    EXPECT_EQ(Eval(browser.View(),
                   "Array.from(document.querySelectorAll('button'), b => b.textContent).join()"),
              "Уйти,Всё равно открыть");

    const std::string before = events;
    if (c.byKey)
      PressKey(browser.Widget(), GDK_KEY_Return);
    else
      Press(browser, "#leave");
    // A load of its own, reported as any.
    ASSERT_TRUE(RunUntil([&] { return events == before + "[]"; })) << events;
    const std::string back = c.pageBefore ? server.Url("/before") : "about:blank";
    EXPECT_STREQ(webkit_web_view_get_uri(browser.View()), back.c_str());
    EXPECT_TRUE(Shows(c.pageBefore ? "before" : "")) << Title(browser.View());
    EXPECT_EQ(reports.back(), back);
    EXPECT_EQ(urls.text, back);
  }
  EXPECT_EQ(tls.TotalHits(), 0);
  EXPECT_EQ(errors, 0);
}

TEST_F(Trust, GoingOnAllowsThatHostWithThatCertificateOnly) {
  GTlsCertificate* first = NewCertificate();
  GTlsCertificate* second = NewCertificate();
  ASSERT_TRUE(first != nullptr && second != nullptr);
  const std::string secondPrint = OpensslFingerprint(second);
  // Both on 127.0.0.1: the engine allows per host, whatever the port.
  RobustServer one(first), other(second);
  g_object_unref(first);
  g_object_unref(second);
  one.Serve("/page", "<title>one</title>");
  one.Serve("/next", "<title>one next</title>");
  other.Serve("/page", "<title>other</title>");

  Open(one.Url("/page"));
  ASSERT_TRUE(Shows(RefusedTitle));
  EXPECT_EQ(one.TotalHits(), 0);
  Press(browser, "#pass");
  ASSERT_TRUE(Shows("one"));
  EXPECT_EQ(urls.text, one.Url("/page"));
  EXPECT_EQ(one.Hits("/page"), 1);
  // Allowed now for that host: no refusal in between.
  Open(one.Url("/next"));
  EXPECT_TRUE(Shows("one next")) << Eval(browser.View(), "document.body.innerText");
  EXPECT_EQ(one.Hits("/next"), 1);

  // Another certificate on the same host is refused again.
  Open(other.Url("/page"));
  ASSERT_TRUE(Shows(RefusedTitle));
  EXPECT_NE(Eval(browser.View(), "document.body.innerText").find(secondPrint), std::string::npos);
  EXPECT_EQ(other.TotalHits(), 0);
  EXPECT_EQ(errors, 0);
}

// The sign at the end of the address line: how the page on screen came, in
// words on a click and for a screen reader; the load's progress along it.
TEST_F(Trust, TheAddressLinesSignSaysHowThePageOnScreenCame) {
  Gtk::Entry line;
  holder.pack_start(line, Gtk::PACK_SHRINK);
  line.show();
  page.SetAddressLine(line, "Адрес");
  // The sign goes before the line, however the test ends.
  std::shared_ptr<void> drop(nullptr, [&](void*) {
    page.DropAddressLine();
    holder.remove(line);
  });
  TAddressSign& sign = *page.Sign();
  auto icon = [&]() -> std::string {
    const char* name = gtk_entry_get_icon_name(line.gobj(), GTK_ENTRY_ICON_SECONDARY);
    return name ? name : "";
  };
  auto described = [&] {
    return std::string(
        atk_object_get_description(gtk_widget_get_accessible(GTK_WIDGET(line.gobj()))));
  };
  GTlsCertificate* certificate = NewCertificate();
  ASSERT_NE(certificate, nullptr);
  RobustServer tls(certificate);
  g_object_unref(certificate);
  tls.Serve("/page", "<title>secret page</title>");
  server.Serve("/plain", "<title>plain</title>");
  server.Stall("/slow");

  Open(server.Url("/plain"));
  ASSERT_TRUE(Shows("plain"));
  EXPECT_EQ(icon(), "channel-insecure-symbolic");
  EXPECT_EQ(described(), SecurityText(TPageSecurity::Plain));
  EXPECT_EQ(atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(line.gobj()))),
            std::string("Адрес"));
  // Its words on a click of the sign, never as a tooltip.
  EXPECT_FALSE(line.get_icon_tooltip_text(Gtk::ENTRY_ICON_SECONDARY).size());
  Gdk::Rectangle area;
  ASSERT_TRUE(RunUntil([&] {
    area = line.get_icon_area(Gtk::ENTRY_ICON_SECONDARY);
    return area.get_width() > 0;
  }));
  // To the line's own input window, as the X server would send it.
  GdkWindow* input = InputWindowOf(window.get_window()->gobj(), GTK_WIDGET(line.gobj()));
  ASSERT_NE(input, nullptr);
  int lineX = 0, lineY = 0, inputX = 0, inputY = 0;
  line.get_window()->get_origin(lineX, lineY);
  gdk_window_get_origin(input, &inputX, &inputY);
  const Gtk::Allocation at = line.get_allocation();
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE})
    Put(PointerEvent(input, type, lineX + at.get_x() + area.get_x() + area.get_width() / 2 - inputX,
                     lineY + at.get_y() + area.get_y() + area.get_height() / 2 - inputY,
                     type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0));
  EXPECT_TRUE(RunUntil([&] { return sign.Words().get_visible(); }));

  // The user's own load: no sign, and its progress, until it comes or ends.
  urls.SetText(server.Url("/slow"));
  form.URLsKeyDown(VK_RETURN, 0);
  ASSERT_TRUE(RunUntil([&] { return server.Hits("/slow") == 1; }));
  EXPECT_EQ(icon(), "");
  EXPECT_FALSE(sign.Words().get_visible());
  EXPECT_GT(line.get_progress_fraction(), 0.0);
  browser.Stop();
  ASSERT_TRUE(RunUntil([&] { return !webkit_web_view_is_loading(browser.View()); }));
  EXPECT_EQ(line.get_progress_fraction(), 0.0);
  EXPECT_EQ(icon(), "channel-insecure-symbolic");

  // The refusal is the browser's own page: no sign; passed by hand, a warning.
  Open(tls.Url("/page"));
  ASSERT_TRUE(Shows(RefusedTitle));
  EXPECT_EQ(icon(), "");
  EXPECT_EQ(described(), "");
  Press(browser, "#pass");
  ASSERT_TRUE(Shows("secret page"));
  EXPECT_EQ(icon(), "dialog-warning-symbolic");
  EXPECT_EQ(described(), SecurityText(TPageSecurity::PassedByHand));
  EXPECT_EQ(errors, 0);
}

TEST_F(Trust, NoOtherPageCanGiveTheRefusedPageAnswer) {
  GTlsCertificate* certificate = NewCertificate();
  ASSERT_NE(certificate, nullptr);
  RobustServer tls(certificate);
  g_object_unref(certificate);
  tls.Serve("/page", "<title>secret page</title>");

  Answers answers{browser.View(), {}};
  const guint signal = g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW);
  const gulong hook = g_signal_add_emission_hook(signal, 0, SeeAnswer, &answers, nullptr);

  Open(tls.Url("/page"));
  ASSERT_TRUE(Shows(RefusedTitle));
  // The best a page could have: a real token, if an old one.
  const std::string token = Token();
  ASSERT_EQ(token.size(), 32u);
  const std::string forged = RefusedAnswerAddress(token, "pass");
  const std::string block = "style='display:block;width:300px;height:100px;margin:0'";
  server.Serve("/forger",
               "<title>forger</title><style>body{margin:0}</style>"
               "<form method=get action='yikes-own:refused'><input type=hidden name=n value='" +
                   token + "'><button id=submit " + block +
                   " name=a value=pass>pass</button></form>"
                   "<button id=open " +
                   block + " onclick=\"window.open('/window')\">open</button>");
  server.Serve("/window", "<title>window</title><style>body{margin:0}</style><button id=go " +
                              block + " onclick=\"opener.location='" + forged + "'\">go</button>");
  Open(server.Url("/forger"));
  ASSERT_TRUE(Shows("forger"));
  Press(browser, "#open");
  ASSERT_TRUE(RunUntil([&] { return windows.Popups.Windows().size() == 1; }));
  TPopupWindow* popup = windows.Popups.Windows().back();
  ASSERT_TRUE(Shows(popup->Browser().View(), "window"));

  struct Case {
    const char* name;
    std::function<void()> forge;
  };
  const Case cases[] = {
      // The same form as the refused page's, submitted on the user's click.
      {"the page after it", [&] { Press(browser, "#submit"); }},
      // A window the page opened, on a click there, as a new refusal shows.
      {"a window it opened",
       [&] {
         Open(tls.Url("/page"));
         ASSERT_TRUE(Shows(RefusedTitle));
         ASSERT_NE(Token(), token);
         Press(popup->Browser(), "#go");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t seen = answers.seen.size();
    c.forge();
    ASSERT_TRUE(RunUntil([&] { return answers.seen.size() > seen; }));
    EXPECT_EQ(answers.seen.back(), forged);
    EXPECT_EQ(windows.Popups.Windows().size(), 1u);
    RoundTrip();
  }
  g_signal_remove_emission_hook(signal, hook);
  // Nothing was allowed: the certificate is refused as ever.
  EXPECT_EQ(Title(browser.View()), RefusedTitle);
  Open(tls.Url("/page"));
  EXPECT_TRUE(Shows(RefusedTitle));
  EXPECT_EQ(tls.TotalHits(), 0);
  EXPECT_EQ(errors, 0);
}

TEST_F(Trust, LoginPromptNamesTheSiteAndAnswersThisRequestOnly) {
  server.Serve("/elsewhere", "<title>elsewhere</title>");
  struct Case {
    const char* name;
    std::function<void(Gtk::Dialog&)> act;
    const char* title;  // the page then
  };
  const auto type = [](Gtk::Dialog& prompt, const std::string& text) {
    for (char ch : text) PressKey(GTK_WIDGET(prompt.gobj()), gdk_unicode_to_keyval(ch));
  };
  const Case cases[] = {
      {"Escape", [](Gtk::Dialog& prompt) { PressKey(GTK_WIDGET(prompt.gobj()), GDK_KEY_Escape); },
       "login needed"},
      {"going elsewhere", [&](Gtk::Dialog&) { Open(server.Url("/elsewhere")); }, "elsewhere"},
      {"logging in",
       [&](Gtk::Dialog& prompt) {
         type(prompt, "ann");
         PressKey(GTK_WIDGET(prompt.gobj()), GDK_KEY_Tab);
         type(prompt, "s3cret");
         PressKey(GTK_WIDGET(prompt.gobj()), GDK_KEY_Return);
       },
       "members"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A site of its own each: a login stays with the site for the run.
    RobustServer site;
    site.Serve("/members", "<title>members</title>");
    site.RequireLogin("/members", "Клуб «Ромашка»", "ann", "s3cret");
    urls.SetText(site.Url("/members"));
    form.URLsKeyDown(VK_RETURN, 0);
    Gtk::Dialog* prompt = nullptr;
    ASSERT_TRUE(RunUntil([&] {
      const auto windows = page.Logins().Windows();
      prompt = windows.empty() ? nullptr : windows.back();
      return prompt != nullptr && prompt->get_mapped();
    }));
    // The page's address, as the box holds it: "http://127.0.0.1:PORT".
    const std::string host = site.Url("").substr(std::string("http://").size());
    EXPECT_EQ(prompt->get_title(), "Вход на сайт " + host);
    const std::string labels = Labels(*prompt);
    EXPECT_NE(labels.find("Сайт " + host + " просит войти."), std::string::npos) << labels;
    EXPECT_NE(labels.find("Клуб «Ромашка»"), std::string::npos) << labels;
    // The main window is not held.
    EXPECT_FALSE(prompt->get_modal());

    c.act(*prompt);
    ASSERT_TRUE(RunUntil([&] { return page.Logins().Windows().empty() && events.back() == ']'; }))
        << events;
    ASSERT_TRUE(RunUntil([&] { return !settled.empty() && settled.back() == urls.text; }))
        << events << " " << (settled.empty() ? "-" : settled.back()) << " " << urls.text;
    EXPECT_TRUE(Shows(c.title)) << Title(browser.View());
    // Only a login reached the page; the load is over, asked once.
    EXPECT_EQ(site.Hits("/members"), c.title == std::string("members") ? 1 : 0);
    EXPECT_TRUE(page.Logins().Windows().empty());
  }
  EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace yikes::test
