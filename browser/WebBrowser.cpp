#include "browser/WebBrowser.h"

#include <stdexcept>
#include <type_traits>
#include <utility>

#include "browser/EngineContext.h"
#include "browser/MemoryWatch.h"
#include "browser/OwnPages.h"
#include "browser/PageMenu.h"
#include "browser/PolicyDecisions.h"
#include "core/AddressFixUp.h"

namespace yikes {

// A row's handler as the signal calls it: the emitting object first, the
// browser last; what the member throws goes to the error route, and the
// signal gets `Fallback`.
template <auto Method, auto Fallback>
struct TSignalEntry;

template <class R, class... A, R (TWebBrowser::*Method)(A...), auto Fallback>
struct TSignalEntry<Method, Fallback> {
  static R Call(gpointer, A... args, gpointer self) noexcept {
    auto* browser = static_cast<TWebBrowser*>(self);
    if constexpr (std::is_void_v<R>) {
      Guarded(browser->OnError, [&] { (browser->*Method)(args...); });
    } else {
      R result = static_cast<R>(Fallback);
      Guarded(browser->OnError, [&] { result = (browser->*Method)(args...); });
      return result;
    }
  }
};

namespace {

template <auto Method, auto Fallback = 0>
GCallback Entry() {
  return G_CALLBACK((&TSignalEntry<Method, Fallback>::Call));
}

// The view's browser, for the context's downloads.
constexpr const char* BrowserKey = "yikes-browser";

// What the engine hands the room to answer: ended by `End` on the way out
// unless the room took it, so the engine never waits on what nobody
// answers.
template <class T, void (*End)(T*)>
class TUntaken {
 public:
  explicit TUntaken(T* asked) : Asked_(asked) {}
  ~TUntaken() {
    if (Asked_ != nullptr) End(Asked_);
  }
  TUntaken(const TUntaken&) = delete;
  TUntaken& operator=(const TUntaken&) = delete;
  void Taken() { Asked_ = nullptr; }

 private:
  T* Asked_;
};

void PrintFailed(WebKitPrintOperation*, GError* error, gpointer route) noexcept {
  Report(*static_cast<TErrorRoute*>(route),
         std::make_exception_ptr(std::runtime_error(std::string("Печать не удалась: ") +
                                                    (error ? error->message : ""))));
}

}  // namespace

struct TWebBrowser::TSignalRow {
  enum TSource { View, Finder };
  TSource On;
  const char* Name;
  GCallback Handler;
};

// Every signal the program takes from the engine.
const TWebBrowser::TSignalRow TWebBrowser::SignalRows[] = {
    // Loads and what the page is.
    {TSignalRow::View, "decide-policy", Entry<&TWebBrowser::DecidePolicy>()},
    {TSignalRow::View, "load-changed", Entry<&TWebBrowser::LoadChanged>()},
    {TSignalRow::View, "load-failed", Entry<&TWebBrowser::LoadFailed>()},
    // Handled even when the page fails: the load stays refused.
    {TSignalRow::View, "load-failed-with-tls-errors", Entry<&TWebBrowser::TlsFailed, TRUE>()},
    {TSignalRow::View, "web-process-terminated", Entry<&TWebBrowser::ProcessTerminated>()},
    {TSignalRow::View, "notify::uri", Entry<&TWebBrowser::UriChanged>()},
    {TSignalRow::View, "notify::title", Entry<&TWebBrowser::TitleChanged>()},
    {TSignalRow::View, "notify::estimated-load-progress", Entry<&TWebBrowser::ProgressChanged>()},
    {TSignalRow::View, "notify::is-web-process-responsive",
     Entry<&TWebBrowser::ResponsivenessChanged>()},
    // Windows the page opens, and its own window.
    {TSignalRow::View, "create", Entry<&TWebBrowser::Create, nullptr>()},
    {TSignalRow::View, "ready-to-show", Entry<&TWebBrowser::ReadyToShow>()},
    {TSignalRow::View, "close", Entry<&TWebBrowser::CloseAsked>()},
    // The user's input, seen before the page's script runs for it; a key or
    // turn of the wheel that failed is taken, not handed to the page.
    {TSignalRow::View, "button-press-event", Entry<&TWebBrowser::ButtonPressed>()},
    {TSignalRow::View, "key-press-event", Entry<&TWebBrowser::KeyPressed, TRUE>()},
    {TSignalRow::View, "scroll-event", Entry<&TWebBrowser::Scrolled, TRUE>()},
    {TSignalRow::View, "mouse-target-changed", Entry<&TWebBrowser::TargetChanged>()},
    {TSignalRow::View, "enter-notify-event", Entry<&TWebBrowser::PointerEntered>()},
    // The page's context menu, ours: shown empty, that is not at all, on a failure.
    {TSignalRow::View, "context-menu", Entry<&TWebBrowser::ContextMenu, TRUE>()},
    {TSignalRow::View, "leave-notify-event", Entry<&TWebBrowser::PointerLeft>()},
    // The page's dialogs and a site's login: ours in every case, the
    // engine's own never shown.
    {TSignalRow::View, "script-dialog", Entry<&TWebBrowser::ScriptDialog, TRUE>()},
    {TSignalRow::View, "authenticate", Entry<&TWebBrowser::Authenticate, TRUE>()},
    // The page's print(): ours on the user's action, else nothing.
    {TSignalRow::View, "print", Entry<&TWebBrowser::PagePrint, TRUE>()},
    // The page's file field: ours on the user's action, else cancelled.
    {TSignalRow::View, "run-file-chooser", Entry<&TWebBrowser::FileChooser, TRUE>()},
    // The page's full screen: the room's bars, then the engine's window;
    // refused when the room fails to make way. A video's own, with GL.
    {TSignalRow::View, "enter-fullscreen", Entry<&TWebBrowser::EnterFullScreen, TRUE>()},
    {TSignalRow::View, "leave-fullscreen", Entry<&TWebBrowser::LeaveFullScreen>()},
    // A site's asks for permissions, and what the page's permissions API
    // reads of them: ours for the kinds the user is asked about; the rest
    // the engine refuses. Its notifications: ours, or none.
    {TSignalRow::View, "permission-request", Entry<&TWebBrowser::PermissionRequested>()},
    {TSignalRow::View, "query-permission-state", Entry<&TWebBrowser::PermissionQueried>()},
    {TSignalRow::View, "show-notification", Entry<&TWebBrowser::NotificationShown, TRUE>()},
    // The page's colour field: ours, the engine's own never shown.
    {TSignalRow::View, "run-color-chooser", Entry<&TWebBrowser::ColorChooser, TRUE>()},
    // The page's drop-down lists: ours, the engine's own never shown (it
    // lays out every option at once, which a page can make take minutes).
    {TSignalRow::View, "show-option-menu", Entry<&TWebBrowser::OptionMenu, TRUE>()},
    // Find results.
    {TSignalRow::Finder, "failed-to-find-text", Entry<&TWebBrowser::FindFailed>()},
    {TSignalRow::Finder, "counted-matches", Entry<&TWebBrowser::MatchesCounted>()},
};

namespace {

// A view of the engine, whose way of painting is known before the view is made.
WebKitWebView* NewView() {
  TEngine& engine = TEngine::Current();
  engine.PaintsWithGL();
  return WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(engine.Context()));
}

}  // namespace

TWebBrowser::TWebBrowser() : TWebBrowser(NewView(), nullptr) {
  // Only a click may open a window.
  WebKitSettings* settings = webkit_web_view_get_settings(View());
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // Back and Forward are new navigations on the window's own history: a
  // page kept whole for the engine's own would never be shown again.
  webkit_settings_set_enable_page_cache(settings, FALSE);
  // With a graphics card, the engine's default (always with GL). Without one,
  // pages are painted by the CPU and handed over as pictures: GL drawn by
  // the CPU would cost a third of the content process's memory at the first
  // page and repaint while the page rests; 3D transforms are drawn flat.
  // WebGL keeps working. Windows a page opens share these settings.
  if (!TEngine::Current().PaintsWithGL())
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

TWebBrowser::TWebBrowser(TWebBrowser& opener)
    : TWebBrowser(WEBKIT_WEB_VIEW(webkit_web_view_new_with_related_view(opener.View())), &opener) {}

TWebBrowser::TWebBrowser(WebKitWebView* view, TWebBrowser* opener)
    // Ours until the destructor, whichever container holds it meanwhile.
    : View_(TObjectRef<WebKitWebView>::Sink(view)) {
  if (opener != nullptr) OnError = opener->OnError;
  for (const TSignalRow& row : SignalRows) {
    gpointer source = row.On == TSignalRow::View
                          ? gpointer(View())
                          : gpointer(webkit_web_view_get_find_controller(View()));
    Connections_.emplace_back(source, row.Name, row.Handler, this);
  }
  g_object_set_data(G_OBJECT(View()), BrowserKey, this);
  TMemoryWatch::Of().Rescan();
  // The context menu's Back, Forward, Reload and Stop: the window's commands.
  // The menu finds an item's action by its name: one name each.
  static_assert(static_cast<size_t>(TPageCommand::Stop) + 1 ==
                std::tuple_size_v<decltype(Commands_)>);
  const char* names[] = {"yikes-back", "yikes-forward", "yikes-reload", "yikes-stop"};
  for (size_t i = 0; i < Commands_.size(); ++i) {
    Commands_[i] = TObjectRef<GSimpleAction>::Adopt(g_simple_action_new(names[i], nullptr));
    Connections_.emplace_back(Commands_[i].Get(), "activate", G_CALLBACK(CommandActivated), this);
  }
  NewWindow_ = TObjectRef<GSimpleAction>::Adopt(
      g_simple_action_new("yikes-new-window", G_VARIANT_TYPE_STRING));
  Connections_.emplace_back(NewWindow_.Get(), "activate", G_CALLBACK(NewWindowActivated), this);
}

void TWebBrowser::CommandActivated(GSimpleAction* action, GVariant*, gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  Guarded(browser->OnError, [&] {
    for (size_t i = 0; i < browser->Commands_.size(); ++i)
      if (browser->Commands_[i].Get() == action)
        browser->Page_->RunCommand(static_cast<TPageCommand>(i));
  });
}

void TWebBrowser::NewWindowActivated(GSimpleAction*, GVariant* uri, gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  Guarded(browser->OnError,
          [&] { browser->Page_->OpenInNewMainWindow(g_variant_get_string(uri, nullptr)); });
}

gboolean TWebBrowser::ContextMenu(WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit) {
  const char* link = webkit_hit_test_result_context_is_link(hit)
                         ? webkit_hit_test_result_get_link_uri(hit)
                         : nullptr;
  RebuildPageMenu(menu,
                  [this](TPageCommand command) {
                    GSimpleAction* action = Commands_[static_cast<size_t>(command)].Get();
                    g_simple_action_set_enabled(action, Page_->CommandEnabled(command));
                    return G_ACTION(action);
                  },
                  {link, G_ACTION(NewWindow_.Get())});
  return FALSE;
}

TWebBrowser::~TWebBrowser() {
  Unresponsive_.Forget();
  // The engine may hold the view on after its browser: its page ends here,
  // or a page printing on a timer would bring up the engine's own dialog,
  // modal, over nothing.
  Connections_.clear();
  g_object_set_data(G_OBJECT(View()), BrowserKey, nullptr);
  gtk_widget_destroy(Widget());
}

IPageEvents& TWebBrowser::NoPage() {
  static IPageEvents none;
  return none;
}

TWebBrowser* TWebBrowser::Of(WebKitWebView* view) {
  return static_cast<TWebBrowser*>(g_object_get_data(G_OBJECT(view), BrowserKey));
}

TErrorRoute TWebBrowser::Route() {
  return [this](std::exception_ptr e) { yikes::Report(OnError, e); };
}

void TWebBrowser::Navigate(const std::string& url) {
  const std::string address = FixUpAddress(url);
  // Nothing to open: the page stays rather than turning blank. A typed
  // script is not run either: the engine would only leave the view loading
  // for ever, and a pasted one is a known trap.
  if (address.empty() || IsScriptAddress(address)) return;
  // Another program's address: offered to it, the page left as it is.
  if (Links_.Typed(address, *Page_)) {
    Reports_.Settle();
    return;
  }
  // What the user typed may be a file to save; what the page was doing is
  // no longer theirs.
  Downloads_.UserNavigates(address);
  // The user goes ahead whatever the page is doing: its dialogs are
  // answered. A page looping over dialogs or in a script that never ends, or
  // flooding itself with fragment jumps, can act on nothing else (and would
  // swallow a jump within it): its process ends first, and the address
  // loads anew in a fresh one. Any other may ask the user whether to leave.
  const bool trapped = Dialogs_.UserNavigates(DialogsOpen());
  Page_->CloseScriptDialogs(true);
  Page_->UserLeaves();
  Permissions_.PageGone();
  const bool ends =
      trapped || Reports_.Holding() || !webkit_web_view_get_is_web_process_responsive(View());
  if (ends) Unresponsive_.EndProcess();
  // Still before the load once its page had time to ask: caught.
  Leave_.Navigates(!ends, [this] {
    if (webkit_web_view_is_loading(View())) Unresponsive_.GoOnAnew();
  });
  Reports_.UserNavigates(url);
  Unresponsive_.UserNavigates(address);
  webkit_web_view_load_uri(View(), address.c_str());
  Navigations_.UserNavigates(View(), address);
}

void TWebBrowser::UserGoes(void (*go)(WebKitWebView*)) {
  go(View());
  Navigations_.UserNavigates(View(), "");
}

void TWebBrowser::Stop() {
  // A navigation still at the page's question: the user stays.
  if (Leave_.Way() == TLeaveQuestion::TWay::Navigate) Stay(Leave_.Answered(false));
  Dialogs_.UserStops(DialogsOpen());
  Page_->CloseScriptDialogs(false);
  // A page ended for cutting into the user's navigation says so in its place.
  if (Navigations_.UserStops()) {
    Unresponsive_.Done();
    EndLoad();
    Own_.Stopped(Reports_.Committed());
    return;
  }
  Unresponsive_.UserStops();
}

void TWebBrowser::Close(std::function<void()> close) {
  // A page caught in a dialog loop or a script is not waited on.
  const bool trapped = Dialogs_.UserNavigates(DialogsOpen());
  Leave_.Closes(View(), !trapped && webkit_web_view_get_is_web_process_responsive(View()),
                std::move(close));
}

void TWebBrowser::LeaveAnswered(bool leave) {
  const TLeaveQuestion::TWay way = Leave_.Answered(leave);
  if (!leave) Stay(way);
}

void TWebBrowser::Stay(TLeaveQuestion::TWay way) {
  if (way == TLeaveQuestion::TWay::None) return;
  // Nothing of the page is lost, its dialogs show as before, and the window
  // names it again as if it had never been left.
  Dialogs_.UserStays();
  if (way != TLeaveQuestion::TWay::Navigate) return;
  Navigations_.Ended();
  Reports_.UserStays();
  Unresponsive_.Done();
  Page_->LoadProgress(0, false);
  Reports_.Report(Reports_.ShownAddress(), false);
  // The engine would else go on naming the address asked for, as loading:
  // an own address, refused (DecidePolicy), makes it forget that one.
  webkit_web_view_load_uri(View(), StayAddress);
}

void TWebBrowser::ResponsivenessChanged(GParamSpec*) { Unresponsive_.ResponsivenessChanged(); }

void TWebBrowser::Print(GtkPrintSettings* settings, GtkPageSetup* setup) {
  auto print = TObjectRef<WebKitPrintOperation>::Adopt(webkit_print_operation_new(View()));
  if (settings) webkit_print_operation_set_print_settings(print.Get(), settings);
  if (setup) webkit_print_operation_set_page_setup(print.Get(), setup);
  // A failure comes later, maybe after this browser has gone: it takes a
  // copy of the route, which goes with the operation.
  g_signal_connect_data(
      print.Get(), "failed", G_CALLBACK(PrintFailed), new TErrorRoute(OnError),
      [](gpointer route, GClosure*) { delete static_cast<TErrorRoute*>(route); }, GConnectFlags(0));
  // The engine holds the operation while it prints.
  webkit_print_operation_print(print.Get());
}

void TWebBrowser::EndLoad() {
  Page_->LoadProgress(0, false);
  if (!Reports_.Loading()) return;
  Unresponsive_.Done();
  Reports_.LoadEnded();
}

void TWebBrowser::UriChanged(GParamSpec*) {
  Reports_.AddressChanged();
  TitleChanged(nullptr);
}

TPageSecurity TWebBrowser::CommittedSecurity() {
  GTlsCertificate* certificate = nullptr;
  GTlsCertificateFlags errors = GTlsCertificateFlags(0);
  const bool tls = webkit_web_view_get_tls_info(View(), &certificate, &errors);
  const char* uri = webkit_web_view_get_uri(View());
  // An https page without what its connection was is no secure one.
  if (!tls && uri != nullptr && g_ascii_strncasecmp(uri, "https:", 6) == 0)
    return TPageSecurity::PassedByHand;
  return SecurityOf(uri ? uri : "", errors != 0);
}

void TWebBrowser::ProgressChanged(GParamSpec*) {
  Page_->LoadProgress(webkit_web_view_get_estimated_load_progress(View()),
                      webkit_web_view_is_loading(View()));
}

void TWebBrowser::TitleChanged(GParamSpec*) {
  const char* title = webkit_web_view_get_title(View());
  Page_->TitleChanged(title ? title : "", Reports_.ShownAddress());
}

gboolean TWebBrowser::DecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  const TNavigationUnits units{View(),   Downloads_,    Navigations_, Links_, Refusal_, Own_,
                               Reports_, Unresponsive_, Windows_,     *Page_, *Page_};
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      return DecideResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision), Downloads_, Navigations_);
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      return DecideNavigation(WEBKIT_NAVIGATION_POLICY_DECISION(decision), units);
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      return DecideNewWindow(WEBKIT_NAVIGATION_POLICY_DECISION(decision), units);
    default:
      return FALSE;
  }
}

void TWebBrowser::LoadChanged(WebKitLoadEvent event) {
  // A navigation may move the page to another content process.
  if (event == WEBKIT_LOAD_STARTED || event == WEBKIT_LOAD_COMMITTED) TMemoryWatch::Of().Rescan();
  const bool own = IsOwnPage(webkit_web_view_get_uri(View()));
  if (event == WEBKIT_LOAD_STARTED) {
    // An own page ends whatever load it replaces, and is no load of the user's.
    if (own) {
      EndLoad();
      return;
    }
    // A page sending itself on faster than anyone could follow is stopped.
    if (!Reports_.UserLoad() && Navigations_.PageLoadStarted()) {
      Unresponsive_.StopPage();
      return;
    }
    Own_.LoadStarted();
    Leave_.LoadStarted();
    Reports_.LoadStarted(g_get_monotonic_time());
  }
  if (event == WEBKIT_LOAD_REDIRECTED) Own_.Redirected();
  if (event == WEBKIT_LOAD_COMMITTED) {
    if (!own) {
      // Another document: the dialogs the user left behind are gone, and
      // what the user's navigation waited on.
      Reports_.Committed(g_get_monotonic_time());
      Navigations_.Ended();
      Dialogs_.PageCommitted();
      Downloads_.PageCommitted();
      Unresponsive_.Done();
      Permissions_.PageGone();
      Page_->PermissionsGone();
    }
    Page_->PageCommitted();
    Page_->SecurityKnown(own ? TPageSecurity::None : CommittedSecurity());
    Reports_.Shown();
  }
  if (event == WEBKIT_LOAD_FINISHED) {
    if (!own) Reports_.Finished();
    EndLoad();
  }
}

void TWebBrowser::ProcessTerminated(WebKitWebProcessTerminationReason reason) {
  // Ended by the browser's memory watch, which the engine takes for a crash:
  // told again to every listener for what it was.
  if (reason == WEBKIT_WEB_PROCESS_CRASHED && TMemoryWatch::Of().EndedLately()) {
    g_signal_stop_emission_by_name(View(), "web-process-terminated");
    g_signal_emit_by_name(View(), "web-process-terminated",
                          WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT);
    return;
  }
  // Ended on purpose, on the way to another page, whose load may have begun.
  if (Unresponsive_.EndedOnPurpose(reason)) return;
  // The engine says no more about a load the dead process was doing.
  EndLoad();
  // Ended on purpose: whoever did it loads what comes next.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  Own_.ProcessDied(reason, Reports_.ShownAddress());
}

gboolean TWebBrowser::LoadFailed(WebKitLoadEvent event, gchar* uri, GError* error) {
  // A certificate refusal the engine lost on the way: loaded again.
  if (Refusal_.Retry(View(), event, uri, error)) return TRUE;
  Navigations_.Failed(uri, error);
  // The user's navigation, until a page's own or a commit: its load may
  // have ended already while a new content process started.
  const std::string typed = Reports_.TakeTyped();
  return Own_.LoadFailed(uri, error, Reports_.UserLoad(), typed);
}

gboolean TWebBrowser::TlsFailed(gchar* uri, GTlsCertificate* certificate,
                                GTlsCertificateFlags errors) {
  const std::string refused = uri ? uri : "";
  Own_.Show(Refusal_.Refuse(View(), refused, certificate, errors), RefusedPageAddress, refused);
  // Handled: the page stays refused unless the user goes on all the same.
  return TRUE;
}

GtkWidget* TWebBrowser::Create(WebKitNavigationAction* action) {
  // window.open() of another program's link: no window for it.
  if (Links_.Decide(action, *Page_, Reports_.Committed())) return nullptr;
  // With no room, the click stays unspent.
  if (!HasPage()) return nullptr;
  TWebBrowser* popup = Windows_.Open(*this, *Page_);
  if (popup == nullptr) return nullptr;
  // A link to a file in a new window: the click's download goes with it.
  popup->Downloads_ = Downloads_.HandOver();
  return popup->Widget();
}

void TWebBrowser::ReadyToShow() {
  GdkRectangle geometry{};
  webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(View()), &geometry);
  Page_->WindowReady(geometry);
}

void TWebBrowser::CloseAsked() {
  // The page lets the user close its window; else it closes it itself.
  if (Leave_.CloseCame()) return;
  Page_->WindowCloseAsked();
}

void TWebBrowser::UserAction() {
  // Each grant sets, never adds: presses the page did not use buy no
  // windows or downloads later.
  const gint64 now = g_get_monotonic_time();
  TEngine::Current().UserInPage();
  Windows_.UserAction();
  Navigations_.UserAction();
  Downloads_.UserAction();
  Print_.UserAction(now);
  Links_.UserAction();
  Files_.UserAction();
  Permissions_.UserAction();
  Reports_.UserAction();
}

gboolean TWebBrowser::ButtonPressed(GdkEventButton*) {
  UserAction();
  // The view handles the event as ever.
  return FALSE;
}

gboolean TWebBrowser::KeyPressed(GdkEventKey* event) {
  UserAction();
  // The room's keys go ahead of the engine, which would hand them to the page.
  if (!Page_->PageKey(*event)) return FALSE;
  Print_.KeyTaken();
  return TRUE;
}

gboolean TWebBrowser::Scrolled(GdkEventScroll* event) { return Page_->PageScroll(*event); }

void TWebBrowser::TargetChanged(WebKitHitTestResult* hit, guint) {
  // The page's answer to a move may come after the pointer has left.
  const char* uri = PointerInside_ && webkit_hit_test_result_context_is_link(hit)
                        ? webkit_hit_test_result_get_link_uri(hit)
                        : nullptr;
  // The page picks the link, megabytes long if it likes: only the few
  // hundred characters shown go up, and the rest is never copied.
  Page_->LinkHovered(uri ? HoveredLink(uri) : THoveredLink{});
}

gboolean TWebBrowser::PointerEntered(GdkEventCrossing*) {
  PointerInside_ = true;
  return FALSE;
}

gboolean TWebBrowser::PointerLeft(GdkEventCrossing*) {
  // Off the page, over no link of it.
  PointerInside_ = false;
  Page_->LinkHovered({});
  return FALSE;
}

gboolean TWebBrowser::ScriptDialog(WebKitScriptDialog* dialog) {
  // With no room to show it, answered as a refused one (a leave-page prompt
  // waits on nobody).
  Dialogs_.Ask(dialog, HasPage() ? Page_ : nullptr, Leave_);
  return TRUE;
}

gboolean TWebBrowser::Authenticate(WebKitAuthenticationRequest* request) {
  switch (webkit_authentication_request_get_scheme(request)) {
    case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_REQUESTED:
    case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_PIN_REQUESTED:
    case WEBKIT_AUTHENTICATION_SCHEME_SERVER_TRUST_EVALUATION_REQUESTED:
      // No client certificates here, and trust is the refusal page's.
      webkit_authentication_request_cancel(request);
      return TRUE;
    default:
      break;
  }
  TUntaken<WebKitAuthenticationRequest, webkit_authentication_request_cancel> untaken(request);
  Page_->LoginAsked(request);
  untaken.Taken();
  return TRUE;
}

gboolean TWebBrowser::PagePrint(WebKitPrintOperation*) {
  Print_.Asked(g_get_monotonic_time(), *Page_);
  // The engine's own dialog never shows: it is modal and names no site.
  return TRUE;
}

gboolean TWebBrowser::FileChooser(WebKitFileChooserRequest* request) {
  Files_.Ask(request, *Page_);
  return TRUE;
}

gboolean TWebBrowser::EnterFullScreen() {
  FullScreen_.Entered();
  Page_->FullScreenEntered();
  return FALSE;
}

gboolean TWebBrowser::LeaveFullScreen() {
  FullScreen_.Left();
  Page_->FullScreenLeft();
  return FALSE;
}

void TWebBrowser::RunOwnScript(const char* script) {
  webkit_web_view_evaluate_javascript(View(), script, -1, "yikes-give-back", nullptr, nullptr,
                                      nullptr, nullptr);
}

void TWebBrowser::ExitFullScreen() {
  // The engine's own Escape goes through the page's process, which ignores it
  // once the page has taken the screen again on a key of its own.
  RunOwnScript("document.exitFullscreen(); 0");
}

void TWebBrowser::ReleasePointer() {
  // The engine's own Escape too, which a key the room takes never reaches.
  RunOwnScript("document.exitPointerLock(); 0");
}

gboolean TWebBrowser::PermissionRequested(WebKitPermissionRequest* request) {
  return Permissions_.Ask(View(), request, *Page_, *Page_);
}

gboolean TWebBrowser::PermissionQueried(WebKitPermissionStateQuery* query) {
  return Permissions_.Query(query, *Page_);
}

void TWebBrowser::PermissionAnswered(const std::string& site, const std::string& key,
                                     bool allowed) {
  Permissions_.Answered(View(), site, key, allowed, *Page_, *Page_);
}

gboolean TWebBrowser::NotificationShown(WebKitNotification* notification) {
  Permissions_.Notify(View(), notification, *Page_, *Page_);
  return TRUE;
}

gboolean TWebBrowser::ColorChooser(WebKitColorChooserRequest* request) {
  Page_->ColorAsked(request);
  return TRUE;
}

gboolean TWebBrowser::OptionMenu(WebKitOptionMenu* menu, GdkEvent*, GdkRectangle* field) {
  TUntaken<WebKitOptionMenu, webkit_option_menu_close> untaken(menu);
  Page_->OptionMenuAsked(menu, *field);
  untaken.Taken();
  return TRUE;
}

void TWebBrowser::FindFailed() { Page_->FindFailed(); }

void TWebBrowser::MatchesCounted(guint count) { Page_->MatchesCounted(count); }

void TWebBrowser::DownloadStarted(WebKitDownload* download) {
  // With no room, refused before the user's action is spent on it.
  if (!HasPage()) {
    webkit_download_cancel(download);
    return;
  }
  Downloads_.Hand(download, *Page_);
}

}  // namespace yikes
