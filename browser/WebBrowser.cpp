#include "browser/WebBrowser.h"

#include <stdexcept>
#include <type_traits>
#include <utility>

#include "browser/EngineContext.h"
#include "browser/MemoryWatch.h"
#include "browser/OwnPages.h"
#include "browser/PageMenu.h"
#include "core/AddressFixUp.h"
#include "core/AddressShown.h"
#include "core/GLibHolders.h"
#include "core/WebSearch.h"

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

// Whether the server asked to save the response rather than show it.
bool IsAttachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  if (headers == nullptr) return false;
  TGString disposition;
  if (!soup_message_headers_get_content_disposition(headers, disposition.Out(), nullptr))
    return false;
  return g_ascii_strcasecmp(disposition.Get(), "attachment") == 0;
}

// The view's browser, for the context's downloads.
constexpr const char* BrowserKey = "yikes-browser";

// Asked for only to be refused.
constexpr const char* StayAddress = "yikes-own:stay";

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
    // Find results.
    {TSignalRow::Finder, "failed-to-find-text", Entry<&TWebBrowser::FindFailed>()},
    {TSignalRow::Finder, "counted-matches", Entry<&TWebBrowser::MatchesCounted>()},
};

TWebBrowser::TWebBrowser()
    : TWebBrowser(WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(SharedWebContext())), nullptr) {
  // Only a click may open a window.
  WebKitSettings* settings = webkit_web_view_get_settings(View());
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // Back and Forward are new navigations on the window's own history: a
  // page kept whole for the engine's own would never be shown again.
  webkit_settings_set_enable_page_cache(settings, FALSE);
  // Pages are painted by the CPU and handed over as pictures: no GL in the
  // content process (a third of its memory at the first page) and no
  // compositor repainting while the page rests; 3D transforms are drawn flat.
  // WebGL keeps working. Windows a page opens share these settings.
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
}

void TWebBrowser::CommandActivated(GSimpleAction* action, GVariant*, gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  Guarded(browser->OnError, [&] {
    for (size_t i = 0; i < browser->Commands_.size(); ++i)
      if (browser->Commands_[i].Get() == action && browser->Page_ != nullptr)
        browser->Page_->RunCommand(static_cast<TPageCommand>(i));
  });
}

gboolean TWebBrowser::ContextMenu(WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*) {
  RebuildPageMenu(menu, [this](TPageCommand command) {
    GSimpleAction* action = Commands_[static_cast<size_t>(command)].Get();
    g_simple_action_set_enabled(action, Page_ != nullptr && Page_->CommandEnabled(command));
    return G_ACTION(action);
  });
  return FALSE;
}

TWebBrowser::~TWebBrowser() {
  // Answers still to come find the browser gone.
  g_cancellable_cancel(Pings_.Get());
  // The engine may hold the view on after its browser: its page ends here,
  // or a page printing on a timer would bring up the engine's own dialog,
  // modal, over nothing.
  Connections_.clear();
  g_object_set_data(G_OBJECT(View()), BrowserKey, nullptr);
  gtk_widget_destroy(Widget());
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
  if (Links_.Typed(address, Page_)) {
    Settle();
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
  const bool trapped = Dialogs_.UserNavigates(DialogsOpen(), g_get_monotonic_time());
  if (Page_ != nullptr) {
    Page_->CloseScriptDialogs(true);
    Page_->UserLeaves();
  }
  const bool ends =
      trapped || Gate_.Holding() || !webkit_web_view_get_is_web_process_responsive(View());
  if (ends) EndProcess();
  // Still before the load once its page had time to ask: caught.
  Leave_.Navigates(!ends, [this] {
    if (webkit_web_view_is_loading(View())) GoOnAnew();
  });
  UserReportDue_ = true;
  UserLoad_ = true;
  UserTyped_ = url;
  // A process that seems well may still be caught: if it stops answering
  // before the new page commits, it is ended then (ResponsivenessChanged).
  UserWaits_ = address;
  StopCheck_.Remove();
  webkit_web_view_load_uri(View(), address.c_str());
}

void TWebBrowser::Stop() {
  // A navigation still at the page's question: the user stays.
  if (Leave_.Way() == TLeaveQuestion::TWay::Navigate) Stay(Leave_.Answered(false));
  Dialogs_.UserStops(DialogsOpen(), g_get_monotonic_time());
  if (Page_ != nullptr) Page_->CloseScriptDialogs(false);
  UserWaits_.clear();
  if (!webkit_web_view_get_is_web_process_responsive(View())) {
    StopPage();
    return;
  }
  webkit_web_view_stop_loading(View());
  // A page caught in a script answers nothing, and the engine may not know
  // yet: asked once, and stopped if it does not answer in time.
  webkit_web_view_evaluate_javascript(View(), "0", -1, "yikes-ping", nullptr, Pings_.Get(),
                                      PingAnswered, this);
  StopCheck_.Timeout(StopAnswerMs, StopUnanswered, this);
}

void TWebBrowser::Close(std::function<void()> close) {
  // A page caught in a dialog loop or a script is not waited on.
  const bool trapped = Dialogs_.UserNavigates(DialogsOpen(), g_get_monotonic_time());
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
  UserReportDue_ = false;
  UserLoad_ = false;
  UserTyped_.clear();
  UserWaits_.clear();
  if (Page_ != nullptr) Page_->LoadProgress(0, false);
  Report(ShownAddress(), false);
  // The engine would else go on naming the address asked for, as loading:
  // an own address, refused (DecidePolicy), makes it forget that one.
  webkit_web_view_load_uri(View(), StayAddress);
}

void TWebBrowser::StopPage() {
  StopCheck_.Remove();
  EndProcess();
  ShowOwnPage(StoppedPage(), StoppedPageAddress, Committed_);
}

void TWebBrowser::PingAnswered(GObject* view, GAsyncResult* result, gpointer self) noexcept {
  TGError error;
  TObjectRef<JSCValue>::Adopt(
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, error.Out()));
  // Cancelled: the browser has gone.
  if (!error.Matches(G_IO_ERROR, G_IO_ERROR_CANCELLED))
    static_cast<TWebBrowser*>(self)->StopCheck_.Remove();
}

gboolean TWebBrowser::StopUnanswered(gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  browser->StopCheck_.Ended();
  Guarded(browser->OnError, [browser] { browser->StopPage(); });
  return G_SOURCE_REMOVE;
}

void TWebBrowser::EndProcess() {
  // Its load, if any, ends here; the engine's word of the end is not awaited.
  EndLoad();
  Terminating_ = true;
  webkit_web_view_terminate_web_process(View());
}

void TWebBrowser::ResponsivenessChanged(GParamSpec*) {
  if (!webkit_web_view_get_is_web_process_responsive(View())) GoOnAnew();
}

void TWebBrowser::GoOnAnew() {
  // Caught in a script while the user waits: a fresh process goes on.
  if (UserWaits_.empty()) return;
  const std::string address = std::exchange(UserWaits_, {});
  EndProcess();
  webkit_web_view_load_uri(View(), address.c_str());
}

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

void TWebBrowser::ShowOwnPage(const std::string& html, const char* address,
                              const std::string& standsFor) {
  // Never an own address: a page may ask for one, and it stands for nothing.
  if (!IsOwnPage(standsFor.c_str())) OwnPageFor_ = KeptAddress(standsFor);
  OwnLoad_ = address;
  webkit_web_view_load_alternate_html(View(), html.c_str(), address, nullptr);
}

std::string TWebBrowser::ShownAddress() const {
  const char* uri = webkit_web_view_get_uri(View());
  // The user is where the own page stands for: the refused or crashed page.
  if (uri != nullptr && IsOwnPage(uri)) return OwnPageFor_;
  // The user's navigation shows at once; any other once its page commits.
  if (UserLoad_) return KeptAddress(uri ? uri : "");
  // The engine's own list changes only once a page commits, or for a jump
  // or a pushState within it.
  WebKitBackForwardListItem* item =
      webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(View()));
  const char* shown = item ? webkit_back_forward_list_item_get_uri(item) : nullptr;
  if (shown != nullptr && !IsOwnPage(shown)) return KeptAddress(shown);
  return Committed_.empty() ? KeptAddress(uri ? uri : "") : Committed_;
}

void TWebBrowser::Report(const std::string& url, bool user) {
  if (Events_) Events_->WebBrowser1BeforeNavigate2(KeptAddress(url));
  // Anything but the user's own navigation: recorded, and the window names
  // the page on screen again at once.
  if (user)
    ArmSettle();
  else
    Settle();
}

void TWebBrowser::EndLoad() {
  if (Page_ != nullptr) Page_->LoadProgress(0, false);
  if (!Loading_) return;
  Loading_ = false;
  UserWaits_.clear();
  if (Events_) Events_->WebBrowser1DownloadComplete();
  Rest();
}

void TWebBrowser::ArmSettle() {
  // One timer, pushed on: a flood of reports costs no timer each.
  SettleAtUs_ = g_get_monotonic_time() + gint64{SettleMs} * 1000;
  if (!SettleTimer_.Active()) SettleTimer_.Timeout(SettleMs, SettleDue, this);
}

gboolean TWebBrowser::SettleDue(gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  browser->SettleTimer_.Ended();
  Guarded(browser->OnError, [browser] {
    const gint64 left = browser->SettleAtUs_ - g_get_monotonic_time();
    // A load's end settles by itself; an open dialog may still let it go on.
    if (left > 0 || browser->DialogsOpen())
      browser->SettleTimer_.Timeout(left > 0 ? static_cast<guint>(left / 1000) + 1 : SettleMs,
                                    SettleDue, browser);
    else if (!browser->Loading_)
      browser->Rest();
  });
  return G_SOURCE_REMOVE;
}

void TWebBrowser::Rest() {
  // The user's navigation is over, or still loading its page.
  if (!Loading_) UserLoad_ = false;
  Settle();
}

void TWebBrowser::Settle() {
  SettleTimer_.Remove();
  // A burst still held settles once it has been reported.
  if (Gate_.Holding()) return;
  if (Events_) Events_->WebBrowser1DocumentComplete(ShownAddress());
}

gboolean TWebBrowser::FlushDue(gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  bool again = false;
  Guarded(browser->OnError, [&] {
    if (auto due = browser->Gate_.Due(g_get_monotonic_time() / 1000)) {
      browser->FlushTimer_.Ended();
      browser->Report(*due, false);
      return;
    }
    again = browser->Gate_.Holding();
  });
  if (again) return G_SOURCE_CONTINUE;
  browser->FlushTimer_.Ended();
  return G_SOURCE_REMOVE;
}

void TWebBrowser::UriChanged(GParamSpec*) {
  // history.pushState and the like change the address without a report or a
  // load.
  if (!Loading_) ArmSettle();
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
  if (Page_ == nullptr) return;
  Page_->LoadProgress(webkit_web_view_get_estimated_load_progress(View()),
                      webkit_web_view_is_loading(View()));
}

void TWebBrowser::TitleChanged(GParamSpec*) {
  if (Page_ == nullptr) return;
  const char* title = webkit_web_view_get_title(View());
  Page_->TitleChanged(title ? title : "", ShownAddress());
}

gboolean TWebBrowser::DecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* policy = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(policy);
    if (!IsAttachment(response) && webkit_response_policy_decision_is_mime_type_supported(policy)) {
      // A navigation of the user's that turns out a page was no file.
      Downloads_.PageShown(response);
      return FALSE;
    }
    // What cannot be shown is offered for saving instead of dropped; but an
    // answer without content or a failure has nothing worth keeping.
    const guint status = webkit_uri_response_get_status_code(response);
    if (status == SOUP_STATUS_NO_CONTENT || status == SOUP_STATUS_RESET_CONTENT || status >= 400)
      webkit_policy_decision_ignore(decision);
    else
      webkit_policy_decision_download(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  // The window's own navigation is the next one reported after Navigate.
  Downloads_.Navigation(action, type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
                                    UserReportDue_ &&
                                    !webkit_navigation_action_is_redirect(action));
  // Another program's link, in this window or a new one: no page comes of
  // it, so nothing is reported. One the user typed that got here has no
  // program: the engine's failure says so.
  if (!UserReportDue_ && Links_.Decide(action, Page_, Committed_)) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;
  // A redirect continues a navigation that was reported already.
  if (webkit_navigation_action_is_redirect(action)) return FALSE;
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // The refused certificate page's answers are decided there, never loaded;
  // no other own address loads but the own page being shown (StayAddress is
  // refused here on purpose).
  if (IsOwnPage(uri)) {
    if (Refusal_.Decide(View(), WEBKIT_NAVIGATION_POLICY_DECISION(decision))) return TRUE;
    if (uri == std::exchange(OwnLoad_, {})) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  const std::string address = uri ? uri : "";
  // The first report after the user's Navigate is theirs.
  const bool user = std::exchange(UserReportDue_, false);
  // Another navigation than the user's: a failure now is not of theirs.
  if (!user) UserTyped_.clear();
  const char* current = webkit_web_view_get_uri(View());
  const bool jump = current != nullptr && SameDocument(current, address);
  // A jump to a fragment of megabytes costs the engine tens of them in this
  // process before it is even asked: it is not made, and a page that asks
  // again is stopped.
  if (jump && address.size() > MaxJumpBytes) {
    webkit_policy_decision_ignore(decision);
    if (++HugeJumps_ > 1) StopPage();
    return TRUE;
  }
  // Fragment jumps faster than a person could: merged into the last.
  if (jump && !Gate_.Offer(address, g_get_monotonic_time() / 1000)) {
    if (!FlushTimer_.Active()) FlushTimer_.Timeout(TReportGate::QuietMs / 2, FlushDue, this);
    return FALSE;
  }
  Report(address, user);
  // The navigation always goes on; the default handler lets it through.
  return FALSE;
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
    CrashShown_ = false;
    Redirects_ = 0;
    Leave_.LoadStarted();
    // The page sends the user on by itself as soon as it came: Back would
    // land on it, and it would send them on again.
    if (!UserLoad_ && !ActedSinceArrival_ && !Committed_.empty() &&
        g_get_monotonic_time() - ArrivedUs_ < PassOverUs && Events_)
      Events_->PageLeftByItself(Committed_);
    if (Loading_) return;
    Loading_ = true;
    if (Events_) Events_->WebBrowser1DownloadBegin();
  }
  if (event == WEBKIT_LOAD_REDIRECTED) ++Redirects_;
  if (event == WEBKIT_LOAD_COMMITTED) {
    if (!own) {
      // Another document: nothing held of the last one is worth reporting,
      // and the dialogs the user left behind are gone.
      Gate_.Reset();
      Dialogs_.PageCommitted();
      Downloads_.PageCommitted();
      Committed_ = KeptAddress(webkit_web_view_get_uri(View()));
      HugeJumps_ = 0;
      UserLoad_ = false;
      UserTyped_.clear();
      UserWaits_.clear();
      ArrivedUs_ = g_get_monotonic_time();
      ActedSinceArrival_ = false;
    }
    if (Page_ != nullptr) {
      Page_->PageCommitted();
      Page_->SecurityKnown(own ? TPageSecurity::None : CommittedSecurity());
    }
    // What is on screen now: the box names it.
    if (!Gate_.Holding() && Events_) Events_->WebBrowser1DocumentComplete(ShownAddress());
  }
  if (event == WEBKIT_LOAD_FINISHED) {
    if (!own) Committed_ = KeptAddress(webkit_web_view_get_uri(View()));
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
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API && Terminating_) {
    Terminating_ = false;
    return;
  }
  // The engine says no more about a load the dead process was doing.
  EndLoad();
  // Ended on purpose: whoever did it loads what comes next.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  // Once only until the user loads again: a process that dies on the own
  // page too would else be started over and over.
  if (CrashShown_) return;
  CrashShown_ = true;
  const std::string lost = ShownAddress();
  if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT)
    ShowOwnPage(MemoryPage(), MemoryPageAddress, lost);
  else
    ShowOwnPage(CrashedPage(), CrashedPageAddress, lost);
}

gboolean TWebBrowser::LoadFailed(WebKitLoadEvent event, gchar* uri, GError* error) {
  // A certificate refusal the engine lost on the way: loaded again.
  if (Refusal_.Retry(View(), event, uri, error)) return TRUE;
  // The user's navigation, until a page's own or a commit: UserLoad_ may
  // have ended already while a new content process started.
  const std::string typed = std::exchange(UserTyped_, {});
  // Where the engine shows nothing either: a stop, a download, an answer
  // without content, a plug-in's load; and a load cancelled under the
  // network layer, as when an own page (a refused certificate) replaces it.
  if (error == nullptr ||
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR,
                      WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
      g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD))
    return FALSE;
  // A page's own navigation to what the engine cannot open (mailto: and the
  // like) leaves its page on screen, untouched.
  if (!UserLoad_ && typed.empty() &&
      (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL) ||
       g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI)))
    return TRUE;
  const std::string failed = uri ? uri : "";
  // The page saying so cannot fail in its turn; were it to, the engine's
  // own line shows. An own address stands for nothing to fail.
  if (IsOwnPage(failed.c_str())) return FALSE;
  // Words typed where an address goes: offered to the search engine. The
  // engine was asked for them as they were, and its reason means nothing to
  // the user.
  if (IsSearchWords(typed)) {
    ShowOwnPage(WordsPage(typed, SearchAddress(typed, SearchTemplate())), FailedPageAddress,
                failed);
    return TRUE;
  }
  // The engine's own page is one English line; ours says it in the
  // window's language.
  ShowOwnPage(FailedPage(failed, FailureOf(error, failed, Redirects_), error), FailedPageAddress,
              failed);
  return TRUE;
}

gboolean TWebBrowser::TlsFailed(gchar* uri, GTlsCertificate* certificate,
                                GTlsCertificateFlags errors) {
  const std::string refused = uri ? uri : "";
  ShowOwnPage(Refusal_.Refuse(View(), refused, certificate, errors), RefusedPageAddress, refused);
  // Handled: the page stays refused unless the user goes on all the same.
  return TRUE;
}

GtkWidget* TWebBrowser::Create(WebKitNavigationAction* action) {
  // window.open() of another program's link: no window for it.
  if (Links_.Decide(action, Page_, Committed_)) return nullptr;
  // The engine lets a script open any number of windows on one click.
  if (!MayOpenWindow_ || Page_ == nullptr) return nullptr;
  MayOpenWindow_ = false;
  TWebBrowser* popup = Page_->OpenWindow(*this);
  if (popup == nullptr) return nullptr;
  // A link to a file in a new window: the click's download goes with it.
  popup->Downloads_ = Downloads_.HandOver();
  return popup->Widget();
}

void TWebBrowser::ReadyToShow() {
  if (Page_ == nullptr) return;
  GdkRectangle geometry{};
  webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(View()), &geometry);
  Page_->WindowReady(geometry);
}

void TWebBrowser::CloseAsked() {
  // The page lets the user close its window; else it closes it itself.
  if (Leave_.CloseCame()) return;
  if (Page_ != nullptr) Page_->WindowCloseAsked();
}

void TWebBrowser::UserAction() {
  // Sets, never adds: presses the page did not use buy no windows or
  // downloads later.
  MayOpenWindow_ = true;
  const gint64 now = g_get_monotonic_time();
  Downloads_.UserAction();
  MayPrint_.GrantMoment(now);
  Links_.UserAction();
  Files_.UserAction();
  ActedSinceArrival_ = true;
}

gboolean TWebBrowser::ButtonPressed(GdkEventButton*) {
  UserAction();
  // The view handles the event as ever.
  return FALSE;
}

gboolean TWebBrowser::KeyPressed(GdkEventKey* event) {
  UserAction();
  // The room's keys go ahead of the engine, which would hand them to the page.
  if (Page_ == nullptr || !Page_->PageKey(*event)) return FALSE;
  // The page never sees the key: its print() has no action to count on.
  MayPrint_ = TUserGrant();
  return TRUE;
}

gboolean TWebBrowser::Scrolled(GdkEventScroll* event) {
  return Page_ != nullptr && Page_->PageScroll(*event);
}

void TWebBrowser::TargetChanged(WebKitHitTestResult* hit, guint) {
  if (Page_ == nullptr) return;
  // The page's answer to a move may come after the pointer has left.
  const char* uri = PointerInside_ && webkit_hit_test_result_context_is_link(hit)
                        ? webkit_hit_test_result_get_link_uri(hit)
                        : nullptr;
  Page_->LinkHovered(uri ? uri : "");
}

gboolean TWebBrowser::PointerEntered(GdkEventCrossing*) {
  PointerInside_ = true;
  return FALSE;
}

gboolean TWebBrowser::PointerLeft(GdkEventCrossing*) {
  // Off the page, over no link of it.
  PointerInside_ = false;
  if (Page_ != nullptr) Page_->LinkHovered("");
  return FALSE;
}

gboolean TWebBrowser::ScriptDialog(WebKitScriptDialog* dialog) {
  const bool leavePage =
      webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
  const TDialogGate::TVerdict verdict = Dialogs_.Ask(g_get_monotonic_time(), leavePage);
  const bool show =
      verdict == TDialogGate::TVerdict::Show || verdict == TDialogGate::TVerdict::ShowOfferingBlock;
  if (show && Page_ != nullptr) {
    if (leavePage) Leave_.Prompted();
    Page_->ScriptDialog(dialog, verdict == TDialogGate::TVerdict::ShowOfferingBlock);
    return TRUE;
  }
  // Answered at once, as cancelled; a leave-page prompt lets the user go
  // once they have gone elsewhere.
  if (leavePage)
    webkit_script_dialog_confirm_set_confirmed(dialog,
                                               verdict == TDialogGate::TVerdict::RefuseLetGo);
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
  if (Page_ == nullptr) {
    // Nobody to ask: the site's own refusal shows, as it would to anyone.
    webkit_authentication_request_authenticate(request, nullptr);
    return TRUE;
  }
  // Cancelled on the way out unless the room took it: the engine must not
  // wait on a request nobody answers.
  struct TUntaken {
    WebKitAuthenticationRequest* Request;
    ~TUntaken() {
      if (Request != nullptr) webkit_authentication_request_cancel(Request);
    }
  } untaken{request};
  Page_->LoginAsked(request);
  untaken.Request = nullptr;
  return TRUE;
}

gboolean TWebBrowser::PagePrint(WebKitPrintOperation*) {
  // A page calling print() on a timer would put the engine's dialog back
  // after every Escape, holding the whole window: one a user's action, and
  // only right after it.
  if (MayPrint_.Take(g_get_monotonic_time()) && Page_ != nullptr) Page_->PrintAsked();
  // The engine's own dialog never shows: it is modal and names no site.
  return TRUE;
}

gboolean TWebBrowser::FileChooser(WebKitFileChooserRequest* request) {
  Files_.Ask(request, Page_);
  return TRUE;
}

void TWebBrowser::FindFailed() {
  if (Page_ != nullptr) Page_->FindFailed();
}

void TWebBrowser::MatchesCounted(guint count) {
  if (Page_ != nullptr) Page_->MatchesCounted(count);
}

void TWebBrowser::DownloadStarted(WebKitDownload* download) {
  if (webkit_download_get_web_view(download) != View()) return;
  if (Page_ == nullptr) {
    webkit_download_cancel(download);
    return;
  }
  // A page may start any number on its own: held for the user, unasked,
  // nothing written.
  if (Downloads_.Allows(download))
    Page_->DownloadStarted(download);
  else
    Page_->DownloadUnasked(download);
}

}  // namespace yikes
