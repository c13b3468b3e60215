#include "browser/WebBrowser.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "browser/DownloadsWindow.h"
#include "browser/OwnPages.h"
#include "browser/PopupWindow.h"
#include "core/AddressFixUp.h"

namespace yikes {

namespace {
TEngineLimits& EngineLimits() {
  static TEngineLimits limits = DefaultEngineLimits();
  return limits;
}
}  // namespace

TEngineLimits DefaultEngineLimits() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  const unsigned long long machineMb =
      pages > 0 && pageSize > 0
          ? static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize) >> 20
          : 4096;
  return {static_cast<unsigned>(std::min<unsigned long long>(machineMb / 4, UINT_MAX)), 2.0, 1.0};
}

void SetEngineLimits(const TEngineLimits& limits) { EngineLimits() = limits; }

WebKitWebContext* SharedWebContext() {
  static WebKitWebContext* context = [] {
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
    webkit_website_data_manager_set_tls_errors_policy(data, WEBKIT_TLS_ERRORS_POLICY_FAIL);
    const TEngineLimits& limits = EngineLimits();
    WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(memory, limits.MemoryMb);
    webkit_memory_pressure_settings_set_kill_threshold(memory, limits.KillFactor);
    // The engine's own check comes every 30 s: time for a page to take
    // gigabytes.
    webkit_memory_pressure_settings_set_poll_interval(memory, limits.PollSeconds);
    // Settable only as the context is made.
    auto* c = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                              "memory-pressure-settings", memory, nullptr));
    webkit_memory_pressure_settings_free(memory);
    g_object_unref(data);
    webkit_web_context_set_sandbox_enabled(c, TRUE);
    // Few whole pages kept (see the page cache below) and a smaller cache of
    // resources keep a long session lean.
    webkit_web_context_set_cache_model(c, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
    return c;
  }();
  return context;
}

namespace {
// Whether the server asked to save the response rather than show it.
bool IsAttachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  if (headers == nullptr) return false;
  char* disposition = nullptr;
  if (!soup_message_headers_get_content_disposition(headers, &disposition, nullptr)) return false;
  const bool attachment = g_ascii_strcasecmp(disposition, "attachment") == 0;
  g_free(disposition);
  return attachment;
}
}  // namespace

TWebBrowser::TWebBrowser()
    : TWebBrowser(WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(SharedWebContext())), nullptr) {
  // Only a click may open a window.
  WebKitSettings* settings = webkit_web_view_get_settings(View_);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // Back and Forward are new navigations on the window's own history: a
  // page kept whole for the engine's own would never be shown again.
  webkit_settings_set_enable_page_cache(settings, FALSE);
}

TWebBrowser::TWebBrowser(TWebBrowser& opener)
    : TWebBrowser(WEBKIT_WEB_VIEW(webkit_web_view_new_with_related_view(opener.View_)), &opener) {
  OnError = opener.OnError;
  ChooseSaveFile = opener.ChooseSaveFile;
}

TWebBrowser::TWebBrowser(WebKitWebView* view, TWebBrowser* opener) : View_(view) {
  // Ours until the destructor, whichever container holds it meanwhile.
  g_object_ref_sink(View_);
  if (opener == nullptr) {
    OwnPopups_ = std::make_unique<TPopupList>();
    OwnDownloads_ = std::make_unique<TDownloads>([this](std::exception_ptr e) {
      if (OnError) OnError(e);
    });
  }
  Popups_ = opener ? opener->Popups_ : OwnPopups_.get();
  Downloads_ = opener ? opener->Downloads_ : OwnDownloads_.get();
  ViewIds_ = {
      g_signal_connect(View_, "decide-policy", G_CALLBACK(DecidePolicy), this),
      g_signal_connect(View_, "load-changed", G_CALLBACK(LoadChanged), this),
      g_signal_connect(View_, "web-process-terminated", G_CALLBACK(ProcessTerminated), this),
      g_signal_connect(View_, "load-failed", G_CALLBACK(LoadFailed), this),
      g_signal_connect(View_, "load-failed-with-tls-errors", G_CALLBACK(TlsFailed), this),
      g_signal_connect(View_, "create", G_CALLBACK(Create), this),
      g_signal_connect(View_, "notify::uri", G_CALLBACK(UriChanged), this),
      // Seen here before the page's script runs for them.
      g_signal_connect(View_, "button-press-event", G_CALLBACK(UserInput), this),
      g_signal_connect(View_, "key-press-event", G_CALLBACK(UserInput), this),
  };
  Dialogs_ = std::make_unique<TScriptDialogs>(View_, [this](std::exception_ptr e) {
    if (OnError) OnError(e);
  });
  Refusal_ = std::make_unique<TCertificateRefusal>(View_, [this](std::exception_ptr e) {
    if (OnError) OnError(e);
  });
  Logins_ = std::make_unique<TLoginPrompts>(View_, [this](std::exception_ptr e) {
    if (OnError) OnError(e);
  });
  DownloadId_ = g_signal_connect(webkit_web_view_get_context(View_), "download-started",
                                 G_CALLBACK(DownloadStarted), this);
}

TWebBrowser::~TWebBrowser() {
  // The windows this page opened go first: their views are tied to this one.
  OwnPopups_.reset();
  // Downloads still running stop with the main window.
  OwnDownloads_.reset();
  Dialogs_.reset();
  Logins_.reset();
  Refusal_.reset();
  if (FlushId_) g_source_remove(FlushId_);
  if (SettleId_) g_source_remove(SettleId_);
  g_signal_handler_disconnect(webkit_web_view_get_context(View_), DownloadId_);
  for (gulong id : ViewIds_) g_signal_handler_disconnect(View_, id);
  g_object_unref(View_);
}

std::vector<TPopupWindow*> TWebBrowser::Popups() const { return Popups_->Windows(); }

TDownloadsWindow* TWebBrowser::DownloadsWindow() const { return Downloads_->Window(); }

void TWebBrowser::Navigate(const std::string& url) {
  const std::string address = FixUpAddress(url);
  // Nothing to open: the page stays rather than turning blank. A typed
  // script is not run either: the engine would only leave the view loading
  // for ever, and a pasted one is a known trap.
  if (address.empty() || IsScriptAddress(address)) return;
  // What the user typed may be a file to save.
  MayDownload_ = true;
  // The user goes ahead whatever the page is doing. A page looping over
  // dialogs, or flooding itself with fragment jumps, can act on nothing else
  // (and would swallow a jump within it): its process ends first, and the
  // address loads anew in a fresh one.
  const bool flooding = Gate_.Holding();
  if (Dialogs_->UserNavigates() || flooding) {
    // Its load, if any, ends here; the engine's word of the end is not awaited.
    EndLoad();
    Terminating_ = true;
    webkit_web_view_terminate_web_process(View_);
  }
  webkit_web_view_load_uri(View_, address.c_str());
}

void TWebBrowser::Stop() {
  Dialogs_->UserStops();
  webkit_web_view_stop_loading(View_);
}

void TWebBrowser::Fail() noexcept {
  try {
    if (OnError) OnError(std::current_exception());
  } catch (...) {
    ShowErrorBox(std::current_exception());
  }
}

void TWebBrowser::ShowOwnPage(const std::string& html, const char* address,
                              const std::string& standsFor) {
  OwnPageFor_ = standsFor;
  webkit_web_view_load_alternate_html(View_, html.c_str(), address, nullptr);
}

void TWebBrowser::Report(const std::string& url) {
  if (Events_) Events_->WebBrowser1BeforeNavigate2(url);
  ArmSettle();
}

void TWebBrowser::EndLoad() {
  if (!Loading_) return;
  Loading_ = false;
  if (Events_) Events_->WebBrowser1DownloadComplete();
  Settle();
}

void TWebBrowser::ArmSettle() {
  // One timer, pushed on: a flood of reports costs no timer each.
  SettleAtUs_ = g_get_monotonic_time() + gint64{SettleMs} * 1000;
  if (!SettleId_) SettleId_ = g_timeout_add(SettleMs, SettleDue, this);
}

gboolean TWebBrowser::SettleDue(gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  browser->SettleId_ = 0;
  try {
    const gint64 left = browser->SettleAtUs_ - g_get_monotonic_time();
    // A load's end settles by itself; an open dialog may still let it go on.
    if (left > 0 || browser->Dialogs_->Open())
      browser->SettleId_ =
          g_timeout_add(left > 0 ? static_cast<guint>(left / 1000) + 1 : SettleMs, SettleDue, self);
    else if (!browser->Loading_)
      browser->Settle();
  } catch (...) {
    browser->Fail();
  }
  return G_SOURCE_REMOVE;
}

void TWebBrowser::Settle() {
  if (SettleId_) {
    g_source_remove(SettleId_);
    SettleId_ = 0;
  }
  // A burst still held settles once it has been reported.
  if (Gate_.Holding()) return;
  const char* uri = webkit_web_view_get_uri(View_);
  // The user is where the own page stands for: the refused or crashed page.
  if (Events_) Events_->WebBrowser1DocumentComplete(!uri ? "" : IsOwnPage(uri) ? OwnPageFor_ : uri);
}

gboolean TWebBrowser::FlushDue(gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  try {
    if (auto due = browser->Gate_.Due(g_get_monotonic_time() / 1000)) {
      browser->FlushId_ = 0;
      browser->Report(*due);
      return G_SOURCE_REMOVE;
    }
    if (browser->Gate_.Holding()) return G_SOURCE_CONTINUE;
  } catch (...) {
    browser->Fail();
  }
  browser->FlushId_ = 0;
  return G_SOURCE_REMOVE;
}

void TWebBrowser::UriChanged(GObject*, GParamSpec*, gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  try {
    // history.pushState and the like change the address without a report.
    if (!browser->Loading_) browser->ArmSettle();
  } catch (...) {
    browser->Fail();
  }
}

gboolean TWebBrowser::DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  try {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
      auto* policy = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      WebKitURIResponse* response = webkit_response_policy_decision_get_response(policy);
      if (!IsAttachment(response) && webkit_response_policy_decision_is_mime_type_supported(policy))
        return FALSE;
      // What cannot be shown is offered for saving instead of dropped; but an
      // answer without content or a failure has nothing worth keeping.
      const guint status = webkit_uri_response_get_status_code(response);
      if (status == SOUP_STATUS_NO_CONTENT || status == SOUP_STATUS_RESET_CONTENT || status >= 400)
        webkit_policy_decision_ignore(decision);
      else
        webkit_policy_decision_download(decision);
      return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    // A redirect continues a navigation that was reported already.
    if (webkit_navigation_action_is_redirect(action)) return FALSE;
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // The refused certificate page's answers are decided there, never loaded.
    if (IsOwnPage(uri))
      return browser->Refusal_->Decide(browser->View_, WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::string address = uri ? uri : "";
    // Fragment jumps faster than a person could: merged into the last.
    const char* current = webkit_web_view_get_uri(browser->View_);
    if (current != nullptr && SameDocument(current, address) &&
        !browser->Gate_.Offer(address, g_get_monotonic_time() / 1000)) {
      if (!browser->FlushId_)
        browser->FlushId_ = g_timeout_add(TReportGate::QuietMs / 2, FlushDue, browser);
      return FALSE;
    }
    browser->Report(address);
  } catch (...) {
    browser->Fail();
  }
  // The navigation always goes on; the default handler lets it through.
  return FALSE;
}

void TWebBrowser::LoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  try {
    if (event == WEBKIT_LOAD_STARTED) {
      // An own page ends whatever load it replaces, and is no load of the user's.
      if (IsOwnPage(webkit_web_view_get_uri(view))) {
        browser->EndLoad();
        return;
      }
      browser->CrashShown_ = false;
      if (browser->Loading_) return;
      browser->Loading_ = true;
      if (browser->Events_) browser->Events_->WebBrowser1DownloadBegin();
    }
    if (event == WEBKIT_LOAD_COMMITTED && !IsOwnPage(webkit_web_view_get_uri(view))) {
      // Another document: nothing held of the last one is worth reporting.
      browser->Gate_.Reset();
      browser->Dialogs_->PageCommitted();
    }
    if (event == WEBKIT_LOAD_FINISHED) browser->EndLoad();
  } catch (...) {
    browser->Fail();
  }
}

void TWebBrowser::ProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                    gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  try {
    // Ended on purpose, on the way to another page, whose load may have begun.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API && browser->Terminating_) {
      browser->Terminating_ = false;
      return;
    }
    // The engine says no more about a load the dead process was doing.
    browser->EndLoad();
    // Ended on purpose: whoever did it loads what comes next.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    // Once only until the user loads again: a process that dies on the own
    // page too would else be started over and over.
    if (browser->CrashShown_) return;
    browser->CrashShown_ = true;
    const char* uri = webkit_web_view_get_uri(browser->View_);
    const std::string lost = uri && !IsOwnPage(uri) ? uri : browser->OwnPageFor_;
    if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT)
      browser->ShowOwnPage(MemoryPage(), MemoryPageAddress, lost);
    else
      browser->ShowOwnPage(CrashedPage(), CrashedPageAddress, lost);
  } catch (...) {
    browser->Fail();
  }
}

gboolean TWebBrowser::LoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                 gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  try {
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
    const std::string failed = uri ? uri : "";
    // The page saying so cannot fail in its turn; were it to, the engine's
    // own line shows.
    if (failed == FailedPageAddress) return FALSE;
    // The engine's own page is one English line; ours says it in the
    // window's language.
    browser->ShowOwnPage(FailedPage(failed, error->message), FailedPageAddress, failed);
    return TRUE;
  } catch (...) {
    browser->Fail();
  }
  return FALSE;
}

gboolean TWebBrowser::TlsFailed(WebKitWebView*, gchar* uri, GTlsCertificate* certificate,
                                GTlsCertificateFlags errors, gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  try {
    const std::string refused = uri ? uri : "";
    browser->ShowOwnPage(browser->Refusal_->Refuse(browser->View_, refused, certificate, errors),
                         RefusedPageAddress, refused);
  } catch (...) {
    browser->Fail();
  }
  // Handled: the page stays refused unless the user goes on all the same.
  return TRUE;
}

GtkWidget* TWebBrowser::Create(WebKitWebView*, WebKitNavigationAction*, gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  try {
    // The engine lets a script open any number of windows on one click.
    if (!browser->MayOpenWindow_) return nullptr;
    browser->MayOpenWindow_ = false;
    TWebBrowser& popup = browser->Popups_->Open(*browser).Browser();
    // A link to a file in a new window: the click's download goes with it.
    popup.MayDownload_ = std::exchange(browser->MayDownload_, false);
    return popup.Widget();
  } catch (...) {
    browser->Fail();
  }
  return nullptr;
}

gboolean TWebBrowser::UserInput(GtkWidget*, GdkEvent*, gpointer self) noexcept {
  // Sets, never adds: presses the page did not use buy no windows or
  // downloads later.
  static_cast<TWebBrowser*>(self)->MayOpenWindow_ = true;
  static_cast<TWebBrowser*>(self)->MayDownload_ = true;
  // The view handles the event as ever.
  return FALSE;
}

void TWebBrowser::DownloadStarted(WebKitWebContext*, WebKitDownload* download,
                                  gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  try {
    // The context is shared: each browser takes its own view's downloads.
    if (webkit_download_get_web_view(download) != browser->View_) return;
    // A page may start any number on its own: refused unasked, nothing written.
    if (!std::exchange(browser->MayDownload_, false)) {
      webkit_download_cancel(download);
      return;
    }
    browser->Downloads_->Take(download, browser->ChooseSaveFile);
  } catch (...) {
    browser->Fail();
  }
}

}  // namespace yikes
