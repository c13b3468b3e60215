#pragma once
// The web engine behind the main window: one WebKitWebView.
//
// In:    Navigate (the address box's text) and Stop.
// Out:   the events of IBrowserEvents, to the one set with SetEvents.
// No exception leaves a WebKit callback: an error goes to OnError, the
// application's error box unless replaced; so do the errors of the windows
// and downloads this browser starts.
//
// The browser's own pages (the page shown after the content process died or
// was ended for its memory, the refused certificate page) are neither reported
// nor framed by the download events: to the window the address it asked for
// stays the current one. A process ended through the engine's API on purpose
// gets no page.
// Windows the page opens on a click get a plain window each, one window a
// click or key press, whose navigations are theirs alone; responses the engine cannot show are
// saved where ChooseSaveFile says, one a user's action (a click or key press
// in the view, or an address typed), the rest refused, and followed in the
// downloads window of the first browser, which stops them when it goes.
#include <webkit2/webkit2.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/CertificateRefusal.h"
#include "browser/FileDownload.h"
#include "browser/LoginPrompts.h"
#include "browser/ScriptDialogs.h"
#include "core/ReportGate.h"
#include "core/Views.h"
#include "support/ErrorBox.h"

namespace yikes {

class TPopupWindow;
class TPopupList;
class TDownloads;
class TDownloadsWindow;

// What a page's content process may take. The engine frees what it can from
// a third of MemoryMb on; past KillFactor times MemoryMb the process is ended.
struct TEngineLimits {
  unsigned MemoryMb;
  double KillFactor;
  // How often the process measures itself.
  double PollSeconds;
};

// A quarter of the machine's memory, ended at twice that, measured each second.
TEngineLimits DefaultEngineLimits();
// For the context made after it; without a call, the default. The context is
// made with the first browser: later calls change nothing.
void SetEngineLimits(const TEngineLimits& limits);

// The one web context of the process: nothing kept between runs, content
// sandboxed, TLS errors never accepted, memory limited.
WebKitWebContext* SharedWebContext();

class TWebBrowser : public IBrowser {
 public:
  TWebBrowser();
  // The browser of a window that `opener`'s page opened: same process and
  // settings, same save chooser and error route, reports of its own.
  explicit TWebBrowser(TWebBrowser& opener);
  ~TWebBrowser() override;
  TWebBrowser(const TWebBrowser&) = delete;
  TWebBrowser& operator=(const TWebBrowser&) = delete;

  GtkWidget* Widget() const { return GTK_WIDGET(View_); }
  WebKitWebView* View() const { return View_; }

  void Navigate(const std::string& url) override;
  void Stop() override;

  // Windows opened by this page and by the pages of those windows, oldest
  // first; a window leaves the list once closed.
  std::vector<TPopupWindow*> Popups() const;
  // The page's script dialogs.
  TScriptDialogs& Dialogs() { return *Dialogs_; }
  // The window of the downloads of this browser's main window; null until
  // one is placed.
  TDownloadsWindow* DownloadsWindow() const;
  // The sites' requests for a user name and password.
  TLoginPrompts& Logins() { return *Logins_; }

  // A navigation reported and then nothing: the page is at rest after this.
  static constexpr guint SettleMs = 300;

  // Where the reports go; none until set. Not owned.
  void SetEvents(IBrowserEvents* events) { Events_ = events; }

  std::function<void(std::exception_ptr)> OnError = ShowErrorBox;
  // Where a download goes; the toolkit's save dialog unless replaced.
  TSaveChooser ChooseSaveFile = ShowSaveDialog;

 private:
  TWebBrowser(WebKitWebView* view, TWebBrowser* opener);
  static gboolean DecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                               WebKitPolicyDecisionType type, gpointer self) noexcept;
  static void LoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) noexcept;
  static void ProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                gpointer self) noexcept;
  static gboolean LoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error,
                             gpointer self) noexcept;
  static gboolean TlsFailed(WebKitWebView* view, gchar* uri, GTlsCertificate* certificate,
                            GTlsCertificateFlags errors, gpointer self) noexcept;
  static GtkWidget* Create(WebKitWebView* view, WebKitNavigationAction* action,
                           gpointer self) noexcept;
  static gboolean UserInput(GtkWidget* view, GdkEvent* event, gpointer self) noexcept;
  static void DownloadStarted(WebKitWebContext* context, WebKitDownload* download,
                              gpointer self) noexcept;
  static void UriChanged(GObject* view, GParamSpec*, gpointer self) noexcept;
  static gboolean SettleDue(gpointer self) noexcept;
  static gboolean FlushDue(gpointer self) noexcept;
  // An own page stands for the address it replaces (kept for the display).
  void ShowOwnPage(const std::string& html, const char* address, const std::string& standsFor);
  void Report(const std::string& url);
  void EndLoad();
  // The page comes to rest a little after the last report, unless it loads.
  void ArmSettle();
  void Settle();
  void Fail() noexcept;

  WebKitWebView* View_;
  IBrowserEvents* Events_ = nullptr;
  std::unique_ptr<TPopupList> OwnPopups_;  // only the first browser's
  TPopupList* Popups_;
  std::unique_ptr<TDownloads> OwnDownloads_;  // only the first browser's
  TDownloads* Downloads_;
  std::vector<gulong> ViewIds_;
  gulong DownloadId_ = 0;
  bool Loading_ = false;      // between a reported begin and its complete
  bool CrashShown_ = false;   // the crash or memory page is the last load
  bool Terminating_ = false;  // its process ended on the way to a navigation
  // A click or key press in the view not yet spent on a new window.
  bool MayOpenWindow_ = false;
  // A user's action not yet spent on a download.
  bool MayDownload_ = false;
  std::unique_ptr<TScriptDialogs> Dialogs_;
  std::unique_ptr<TLoginPrompts> Logins_;
  std::unique_ptr<TCertificateRefusal> Refusal_;
  TReportGate Gate_;
  guint FlushId_ = 0;
  guint SettleId_ = 0;
  gint64 SettleAtUs_ = 0;
  std::string OwnPageFor_;  // the address the own page on screen stands for
};

}  // namespace yikes
