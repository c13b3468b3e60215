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
// Its own policies, decided before anything goes up, are units of their
// own, each called from the row that brings its signal: what the window is
// told and when the page rests (TReportSettling), a page that does not answer
// (TUnresponsivePage), the browser's own pages (TOwnPageRule), the user's
// navigations and stops over the page's own (TNavigationRule), the user's
// grants of windows, downloads, prints, program links and file choosers
// (TWindowGrant, TDownloadRule, TPrintGrant, TProgramLinkGate,
// TFileChooserGate), a site's asks for permissions (TPermissionGate), script dialogs and the way
// out of a page (TScriptDialogRule, TLeaveQuestion), a refused certificate (TCertificateRefusal);
// the engine's policy decisions go to one function a kind (PolicyDecisions.h). The binding holds
// the units, the table and the plumbing between them.
#include <webkit2/webkit2.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/CertificateRefusal.h"
#include "browser/DownloadRule.h"
#include "browser/EngineContext.h"
#include "browser/FileChooserGate.h"
#include "browser/FullScreenPainting.h"
#include "browser/LeaveQuestion.h"
#include "browser/NavigationRule.h"
#include "browser/OwnPageRule.h"
#include "browser/PageEvents.h"
#include "browser/PermissionGate.h"
#include "browser/PrintGrant.h"
#include "browser/ProgramLinkGate.h"
#include "browser/ReportSettling.h"
#include "browser/ScriptDialogRule.h"
#include "browser/UnresponsivePage.h"
#include "browser/WindowGrant.h"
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
  const std::string& CommittedAddress() const { return Reports_.Committed(); }

  void Navigate(const std::string& url) override;
  void Stop() override;
  // The user's Back, Forward or Reload on the engine's own history (`go`):
  // the user's navigation, as a typed one is.
  void UserGoes(void (*go)(WebKitWebView*));
  // Prints the page with a print dialog's choices (either may be null),
  // showing no dialog of the engine's; a failure goes to the error route as
  // it is then, maybe after this browser has gone.
  void Print(GtkPrintSettings* settings, GtkPageSetup* setup);
  // The user leaves the page's full screen: asked of the page's document in
  // the browser's own script world, where no script of the page's stands in
  // the way; the engine then tells of it as of any other way out.
  void ExitFullScreen();
  // The user takes the pointer back from the page, the same way.
  void ReleasePointer();
  // The user asked that this page show no more dialogs: none until the
  // user next navigates.
  void BlockDialogs() { Dialogs_.Block(); }
  // The user closes the page's window: the page may ask first whether to
  // leave it; `close` runs once the user may go.
  void Close(std::function<void()> close);
  // The user answered a leave-page prompt of the page.
  void LeaveAnswered(bool leave);
  // The user answered the room's question for a site's permission
  // (IPagePrompts::PermissionAsked).
  void PermissionAnswered(const std::string& site, const std::string& key, bool allowed);

  // Where the reports go; none until set. Not owned.
  void SetEvents(IBrowserEvents* events) { Reports_.SetEvents(events); }
  // Where the page's asks go; none until set or when null (then windows,
  // downloads and logins are refused, dialogs answered as cancelled: the
  // interfaces' defaults). Not owned.
  void SetPage(IPageEvents* page) { Page_ = page != nullptr ? page : &NoPage(); }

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
  static void NewWindowActivated(GSimpleAction*, GVariant* uri, gpointer self) noexcept;
  gboolean ScriptDialog(WebKitScriptDialog* dialog);
  gboolean Authenticate(WebKitAuthenticationRequest* request);
  gboolean PagePrint(WebKitPrintOperation* operation);
  gboolean FileChooser(WebKitFileChooserRequest* request);
  gboolean EnterFullScreen();
  gboolean LeaveFullScreen();
  gboolean PermissionRequested(WebKitPermissionRequest* request);
  gboolean PermissionQueried(WebKitPermissionStateQuery* query);
  gboolean NotificationShown(WebKitNotification* notification);
  gboolean ColorChooser(WebKitColorChooserRequest* request);
  gboolean OptionMenu(WebKitOptionMenu* menu, GdkEvent*, GdkRectangle* field);
  void FindFailed();
  void MatchesCounted(guint count);

  // Runs `script` in the browser's own script world of the page, unanswered.
  void RunOwnScript(const char* script);
  // A click or key press in the view: a user's action.
  void UserAction();
  // The load under way, if any, ends.
  void EndLoad();
  // The user stayed at the page's question on their way out (`way`).
  void Stay(TLeaveQuestion::TWay way);
  bool DialogsOpen() const { return Page_->ScriptDialogsOpen(); }
  // The room of a browser that has none: every ask refused.
  static IPageEvents& NoPage();
  bool HasPage() const { return Page_ != &NoPage(); }

  TObjectRef<WebKitWebView> View_;
  IPageEvents* Page_ = &NoPage();
  // The window's page commands as the context menu runs them, by
  // TPageCommand; before the connections, which go first.
  std::array<TObjectRef<GSimpleAction>, 4> Commands_;
  // The context menu's opening of a link in a new main window.
  TObjectRef<GSimpleAction> NewWindow_;
  std::vector<TSignalConnection> Connections_;
  bool PointerInside_ = true;  // over the view, as its crossings tell
  // The policies, each with its own state; a unit may lean on one above it.
  TWindowGrant Windows_;
  TDownloadRule Downloads_;
  TNavigationRule Navigations_;
  TPrintGrant Print_;
  TProgramLinkGate Links_;
  TFileChooserGate Files_;
  TPermissionGate Permissions_;
  TCertificateRefusal Refusal_;
  TScriptDialogRule Dialogs_;
  TLeaveQuestion Leave_{Route()};
  TOwnPageRule Own_{View()};
  TFullScreenPainting FullScreen_{View(), TEngine::Current().PaintsWithGL()};
  TReportSettling Reports_{View(), Own_, Route(), [this] { return DialogsOpen(); }};
  TUnresponsivePage Unresponsive_{View(), Route(), [this] { EndLoad(); },
                                  [this] { Own_.Stopped(Reports_.Committed()); }};
};

}  // namespace yikes
