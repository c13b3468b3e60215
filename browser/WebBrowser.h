#pragma once
// The web engine behind a window: one WebKitWebView, and the only code that
// listens to it. Every signal the program takes from a view, its find
// controller or the web context is a row of one table (WebBrowser.cpp); each
// row's handler is noexcept and ends every error in the error route.
//
// In:    Navigate (the address box's text), Stop, Print, BlockDialogs.
// Out:   the window's events (IBrowserEvents, core/Views.h) to the one set
//        with SetEvents; what the page asks of the room around it
//        (IPageEvents) to the one set with SetPage. Neither is owned.
// Errors go to OnError, the application's error box unless replaced.
//
// Its own policies, decided before anything goes up: the browser's own pages
// (a failed load, a refused certificate, a page crashed or out of memory),
// which are neither reported nor framed by the download events: to the window
// the address it asked for stays the current one, and a process ended through
// the engine's API on purpose gets no page. One window a click or key press
// in the view; one download a user's action (a click or key press in the
// view, or an address typed), the rest refused unasked; one print dialog of
// the page's a click or key press in the view, asked for within a second
// of it, the engine's own never shown; script dialogs
// through a gate that keeps a page from trapping the user in them; fragment
// jumps faster than a person could, merged.
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/CertificateRefusal.h"
#include "browser/PageEvents.h"
#include "core/DialogGate.h"
#include "core/ReportGate.h"
#include "core/Views.h"
#include "support/ErrorRoute.h"
#include "support/ObjectRef.h"
#include "support/SignalConnection.h"
#include "support/SourceId.h"

namespace yikes {

class TWebBrowser : public IBrowser {
 public:
  TWebBrowser();
  // The browser of a window that `opener`'s page opened: same process and
  // settings, same error route, reports of its own.
  explicit TWebBrowser(TWebBrowser& opener);
  ~TWebBrowser() override;
  TWebBrowser(const TWebBrowser&) = delete;
  TWebBrowser& operator=(const TWebBrowser&) = delete;

  GtkWidget* Widget() const { return GTK_WIDGET(View_.Get()); }
  WebKitWebView* View() const { return View_.Get(); }

  void Navigate(const std::string& url) override;
  void Stop() override;
  // Prints the page with a print dialog's choices (either may be null),
  // showing no dialog of the engine's; a failure goes to the error route as
  // it is then, maybe after this browser has gone.
  void Print(GtkPrintSettings* settings, GtkPageSetup* setup);
  // The user asked that this page show no more dialogs: none until the
  // user next navigates.
  void BlockDialogs() { Dialogs_.Block(); }

  // How soon after the user's click or key press in the view the page's
  // print() still counts as that action's.
  static constexpr gint64 PrintAfterActionUs = 1'000'000;
  // A navigation reported and then nothing: the page is at rest after this.
  static constexpr guint SettleMs = 300;

  // Where the reports go; none until set. Not owned.
  void SetEvents(IBrowserEvents* events) { Events_ = events; }
  // Where the page's asks go; none until set (then windows, downloads and
  // logins are refused, dialogs answered as cancelled). Not owned.
  void SetPage(IPageEvents* page) { Page_ = page; }

  TErrorRoute OnError;
  // The route as OnError is when an error comes.
  TErrorRoute Route();

 private:
  template <auto Method, auto Fallback>
  friend struct TSignalEntry;
  struct TSignalRow;
  static const TSignalRow SignalRows[];

  TWebBrowser(WebKitWebView* view, TWebBrowser* opener);
  // The rows' handlers.
  gboolean DecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
  void LoadChanged(WebKitLoadEvent event);
  void ProcessTerminated(WebKitWebProcessTerminationReason reason);
  gboolean LoadFailed(WebKitLoadEvent event, gchar* uri, GError* error);
  gboolean TlsFailed(gchar* uri, GTlsCertificate* certificate, GTlsCertificateFlags errors);
  GtkWidget* Create(WebKitNavigationAction* action);
  void ReadyToShow();
  void CloseAsked();
  void UriChanged(GParamSpec*);
  void TitleChanged(GParamSpec*);
  gboolean ButtonPressed(GdkEventButton* event);
  gboolean KeyPressed(GdkEventKey* event);
  gboolean Scrolled(GdkEventScroll* event);
  void TargetChanged(WebKitHitTestResult* hit, guint modifiers);
  gboolean PointerLeft(GdkEventCrossing* event);
  gboolean ScriptDialog(WebKitScriptDialog* dialog);
  gboolean Authenticate(WebKitAuthenticationRequest* request);
  gboolean PagePrint(WebKitPrintOperation* operation);
  void FindFailed();
  void MatchesCounted(guint count);
  void DownloadStarted(WebKitDownload* download);

  static gboolean SettleDue(gpointer self) noexcept;
  static gboolean FlushDue(gpointer self) noexcept;
  // A click or key press in the view: a user's action.
  void UserAction();
  // An own page stands for the address it replaces (kept for the display).
  void ShowOwnPage(const std::string& html, const char* address, const std::string& standsFor);
  // The address on screen, an own page's as the one it stands for.
  std::string ShownAddress() const;
  void Report(const std::string& url);
  void EndLoad();
  // The page comes to rest a little after the last report, unless it loads.
  void ArmSettle();
  void Settle();
  bool DialogsOpen() const { return Page_ != nullptr && Page_->ScriptDialogsOpen(); }

  TObjectRef<WebKitWebView> View_;
  IBrowserEvents* Events_ = nullptr;
  IPageEvents* Page_ = nullptr;
  std::vector<TSignalConnection> Connections_;
  bool Loading_ = false;      // between a reported begin and its complete
  bool CrashShown_ = false;   // the crash or memory page is the last load
  bool Terminating_ = false;  // its process ended on the way to a navigation
  // A click or key press in the view not yet spent on a new window.
  bool MayOpenWindow_ = false;
  // A user's action not yet spent on a download.
  bool MayDownload_ = false;
  // A click or key press in the view not yet spent on a print, and when.
  bool MayPrint_ = false;
  gint64 ActionAtUs_ = 0;
  TCertificateRefusal Refusal_;
  TDialogGate Dialogs_;
  TReportGate Gate_;
  TSourceId FlushTimer_;
  TSourceId SettleTimer_;
  gint64 SettleAtUs_ = 0;
  std::string OwnPageFor_;  // the address the own page on screen stands for
};

}  // namespace yikes
