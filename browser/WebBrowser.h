#pragma once
// The web engine behind the main window: one WebKitWebView.
//
// In:    Navigate (the address box's text) and Stop.
// Out:   OnBeforeNavigate2 before each navigation of the page or of a frame,
//        fragment jumps included (a server redirect continues the reported
//        navigation and is not reported again); OnDownloadBegin and
//        OnDownloadComplete in pairs around each load of the page.
// Events come on the UI thread, one at a time. No exception leaves a WebKit
// callback: a handler's error goes to OnError.
#include <webkit2/webkit2.h>

#include <exception>
#include <functional>
#include <string>

#include "main/Views.h"

namespace yikes {

// The one web context of the process: nothing kept between runs, content
// sandboxed, TLS errors never accepted.
WebKitWebContext* SharedWebContext();

// What the engine is asked to load for a typed text: a text without a scheme
// gets "http://", as the old control did; an empty text stays empty.
std::string FixUpAddress(const std::string& text);

class TWebBrowser : public IBrowser {
 public:
  TWebBrowser();
  ~TWebBrowser() override;
  TWebBrowser(const TWebBrowser&) = delete;
  TWebBrowser& operator=(const TWebBrowser&) = delete;

  GtkWidget* Widget() const { return GTK_WIDGET(View_); }
  WebKitWebView* View() const { return View_; }

  void Navigate(const std::string& url) override;
  void Stop() override;

  std::function<void(const std::string& url)> OnBeforeNavigate2;
  std::function<void()> OnDownloadBegin;
  std::function<void()> OnDownloadComplete;
  std::function<void(std::exception_ptr)> OnError;

 private:
  static gboolean DecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                               WebKitPolicyDecisionType type, gpointer self) noexcept;
  static void LoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) noexcept;
  void Fail() noexcept;

  WebKitWebView* View_;
  gulong DecideId_ = 0;
  gulong LoadId_ = 0;
};

}  // namespace yikes
