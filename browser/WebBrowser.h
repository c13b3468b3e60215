#pragma once
// The web engine behind a window: one WebKitWebView, and the only code that
// listens to it. Every signal the program takes from a view or its find
// controller is a row of one table (WebBrowser.cpp); each row's handler is
// noexcept and ends every error in the error route. The shared context's
// downloads come through the engine's one connection (EngineContext.h).
//
// In:    Navigate (the address box's text), Stop, Close, Print,
//        BlockDialogs; the user's answer to a leave-page prompt.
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
// in the view; one download a user's action (a navigation the user started,
// however slow its server, or a file the page makes after a click or key
// press), the rest held for the user to choose, unasked; one print dialog of
// the page's a click or key press in the view, asked for within a second
// of it, the engine's own never shown; a link to another program (mailto:)
// offered a click or key press, or when typed, never opened by the engine;
// one file chooser a click or key press in the view; script dialogs
// through a gate that keeps a page from trapping the user in them; a page
// that may ask before it is left asks the user, on every way out; fragment
// jumps faster than a person could, merged. At rest the window names the
// page the main frame has committed: a navigation the user started shows its
// address at once, any other only once it is on screen. A page whose process
// does not answer is ended when the user goes elsewhere, refreshes or stops.
#include <webkit2/webkit2.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/CertificateRefusal.h"
#include "browser/DownloadRule.h"
#include "browser/FileChooserGate.h"
#include "browser/LeaveQuestion.h"
#include "browser/PageEvents.h"
#include "browser/ProgramLinkGate.h"
#include "core/DialogGate.h"
#include "core/ReportGate.h"
#include "core/UserGrant.h"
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
  // The address of the page the main frame last committed, as kept; the
  // view's own may already name the one the user is going to.
  const std::string& CommittedAddress() const { return Committed_; }

  void Navigate(const std::string& url) override;
  void Stop() override;
  // Prints the page with a print dialog's choices (either may be null),
  // showing no dialog of the engine's; a failure goes to the error route as
  // it is then, maybe after this browser has gone.
  void Print(GtkPrintSettings* settings, GtkPageSetup* setup);
  // The user asked that this page show no more dialogs: none until the
  // user next navigates.
  void BlockDialogs() { Dialogs_.Block(); }
  // The user closes the page's window: the page may ask first whether to
  // leave it; `close` runs once the user may go.
  void Close(std::function<void()> close);
  // The user answered a leave-page prompt of the page.
  void LeaveAnswered(bool leave);

  // A navigation reported and then nothing: the page is at rest after this.
  static constexpr guint SettleMs = 300;
  // A page that sends the user on by itself this soon after it came, with no
  // click or key of theirs, is passed over by Back and Forward.
  static constexpr gint64 PassOverUs = 3'000'000;
  // No fragment jump to an address longer than this is made.
  static constexpr size_t MaxJumpBytes = 64 * 1024;
  // A stopped page that has not answered in this time is ended.
  static constexpr guint StopAnswerMs = 3000;

  // Where the reports go; none until set. Not owned.
  void SetEvents(IBrowserEvents* events) { Events_ = events; }
  // Where the page's asks go; none until set (then windows, downloads and
  // logins are refused, dialogs answered as cancelled). Not owned.
  void SetPage(IPageEvents* page) { Page_ = page; }

  TErrorRoute OnError;
  // The route as OnError is when an error comes.
  TErrorRoute Route();

  // The browser of `view`, while it has one.
  static TWebBrowser* Of(WebKitWebView* view);
  // A download the engine started from this browser's view, handed on by
  // the context's one connection (TEngine).
  void DownloadStarted(WebKitDownload* download);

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
  void ResponsivenessChanged(GParamSpec*);
  void TitleChanged(GParamSpec*);
  void ProgressChanged(GParamSpec*);
  // The sign of the page just committed.
  TPageSecurity CommittedSecurity();
  gboolean ButtonPressed(GdkEventButton* event);
  gboolean KeyPressed(GdkEventKey* event);
  gboolean Scrolled(GdkEventScroll* event);
  void TargetChanged(WebKitHitTestResult* hit, guint modifiers);
  gboolean PointerEntered(GdkEventCrossing* event);
  gboolean PointerLeft(GdkEventCrossing* event);
  gboolean ContextMenu(WebKitContextMenu* menu, GdkEvent* event, WebKitHitTestResult* hit);
  static void CommandActivated(GSimpleAction* action, GVariant*, gpointer self) noexcept;
  gboolean ScriptDialog(WebKitScriptDialog* dialog);
  gboolean Authenticate(WebKitAuthenticationRequest* request);
  gboolean PagePrint(WebKitPrintOperation* operation);
  gboolean FileChooser(WebKitFileChooserRequest* request);
  void FindFailed();
  void MatchesCounted(guint count);

  static gboolean SettleDue(gpointer self) noexcept;
  static gboolean FlushDue(gpointer self) noexcept;
  // A click or key press in the view: a user's action.
  void UserAction();
  // An own page stands for the address it replaces (kept for the display).
  void ShowOwnPage(const std::string& html, const char* address, const std::string& standsFor);
  // The address on screen, an own page's as the one it stands for.
  std::string ShownAddress() const;
  // `user`: the report of the user's own navigation, shown at once.
  void Report(const std::string& url, bool user);
  // Ends the page's process on the way to what the user asked for: it can
  // act on nothing else.
  void EndProcess();
  // Ends a page that does not answer or hinders the window; an own page
  // says so in its place.
  void StopPage();
  // The user's navigation, if still waiting on the page, in a fresh process.
  void GoOnAnew();
  static void PingAnswered(GObject* view, GAsyncResult* result, gpointer self) noexcept;
  static gboolean StopUnanswered(gpointer self) noexcept;
  void EndLoad();
  // The user stayed at the page's question on their way out (`way`).
  void Stay(TLeaveQuestion::TWay way);
  // The page comes to rest a little after the last report, unless it loads.
  void ArmSettle();
  void Settle();
  // Settles at the end of a load or of the quiet after a report.
  void Rest();
  bool DialogsOpen() const { return Page_ != nullptr && Page_->ScriptDialogsOpen(); }

  TObjectRef<WebKitWebView> View_;
  IBrowserEvents* Events_ = nullptr;
  IPageEvents* Page_ = nullptr;
  // The window's page commands as the context menu runs them, by
  // TPageCommand; before the connections, which go first.
  std::array<TObjectRef<GSimpleAction>, 4> Commands_;
  std::vector<TSignalConnection> Connections_;
  bool Loading_ = false;      // between a reported begin and its complete
  bool CrashShown_ = false;   // the crash or memory page is the last load
  bool Terminating_ = false;  // its process ended on the way to a navigation
  // A click or key press in the view not yet spent on a new window.
  bool MayOpenWindow_ = false;
  // Which downloads the user's actions are behind.
  TDownloadRule Downloads_;
  // The main frame's page on screen, as kept.
  std::string Committed_;
  // The next report is of the user's navigation, which shows until its page
  // commits or its load ends.
  bool UserReportDue_ = false;
  bool UserLoad_ = false;
  // What the user's navigation was asked for, as given, until another
  // navigation is decided or a page commits.
  std::string UserTyped_;
  // Redirects the main frame's load has followed.
  int Redirects_ = 0;
  // The user's navigation or stop not yet answered by the page's process.
  std::string UserWaits_;
  // A stopped page's answer awaited, and what asks.
  TSourceId StopCheck_;
  TObjectRef<GCancellable> Pings_ = TObjectRef<GCancellable>::Adopt(g_cancellable_new());
  // When the page on screen came, and whether the user has acted on it since.
  gint64 ArrivedUs_ = G_MININT64 / 2;
  bool ActedSinceArrival_ = false;
  bool PointerInside_ = true;  // over the view, as its crossings tell
  // Fragment jumps of the page on screen refused for their length.
  int HugeJumps_ = 0;
  // The own page being loaded: the one own address that may load.
  std::string OwnLoad_;
  // A click or key press in the view not yet spent on a print.
  TUserGrant MayPrint_;
  TProgramLinkGate Links_;
  TFileChooserGate Files_;
  TCertificateRefusal Refusal_;
  TDialogGate Dialogs_;
  TLeaveQuestion Leave_{Route()};
  TReportGate Gate_;
  TSourceId FlushTimer_;
  TSourceId SettleTimer_;
  gint64 SettleAtUs_ = 0;
  std::string OwnPageFor_;  // the address the own page on screen stands for
};

}  // namespace yikes
