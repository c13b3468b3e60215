#pragma once
// The real engine in a window, wired to the window's logic through fakes of
// the other controls, with a server of the test's own on 127.0.0.1.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "browser/WebBrowser.h"
#include "core/Constants.h"
#include "page/PageArea.h"
#include "page/PageWindows.h"
#include "tests/Fakes.h"
#include "tests/RobustServer.h"
#include "tests/TestServer.h"

namespace yikes::test {

using Strings = std::vector<std::string>;

class Browsing : public testing::Test {
 protected:
  Browsing();
  ~Browsing() override;

  // Types the address, presses Enter and waits for the load to end.
  void Open(const std::string& url);
  // Runs a script in the page; its result as text, or "" on failure.
  std::string Eval(WebKitWebView* view, const std::string& script);
  // A script's round trip through the page's process: what that process
  // told before, such as the navigations of the page and its frames, has
  // arrived and been handled once this returns.
  void RoundTrip();
  std::string Title(WebKitWebView* view) const;
  // Runs a script in the page without waiting for it.
  void Run(const std::string& script);
  // The window's record is whole: a position in range and no duplicates
  // whatever the letter case, in history and address list alike.
  void ExpectConsistentRecord() const;

  // The engine's reports, written down on their way to the form.
  struct Recorder : IBrowserEvents {
    explicit Recorder(Browsing& t) : test(t) {}
    void WebBrowser1BeforeNavigate2(const std::string& url) override;
    void WebBrowser1DownloadBegin() override;
    void WebBrowser1DownloadComplete() override;
    void WebBrowser1DocumentComplete(const std::string& url) override;
    void PageLeftByItself(const std::string& url) override;
    Browsing& test;
  };

  RobustServer server;
  TWebBrowser browser;
  Gtk::Window window;
  Gtk::Box holder{Gtk::ORIENTATION_VERTICAL};
  // What the page asks for: its windows and downloads, dialogs and prompts.
  TProcessServices shared{browser.Route()};
  TPageWindows windows{shared};
  TPageArea page{browser, holder, windows};
  FakeWindow fakeWindow;
  FakeAddressBox urls;
  FakeStatusBar status;
  TMainForm form{{fakeWindow, urls, status, browser}};
  Strings reports;
  std::string events;
  Strings settled;     // the addresses the page came to rest on
  Strings passedOver;  // pages that sent the user on by themselves
  int errors = 0;
  Recorder recorder{*this};
};

// A press and release of the first button at (x, y) in the widget, through
// GTK's event handling as the X server's would come: to the page, a user's
// click.
void ClickAt(GtkWidget* widget, double x, double y);
// A key press and release to the widget's window, through GTK's handling.
void PressKey(GtkWidget* widget, guint keyval, guint modifiers = 0);

// The engine's content processes started by this process, however deep.
std::vector<pid_t> WebProcesses();

}  // namespace yikes::test
