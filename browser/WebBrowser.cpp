#include "browser/WebBrowser.h"

#include <cctype>

namespace yikes {

WebKitWebContext* SharedWebContext() {
  static WebKitWebContext* context = [] {
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
    webkit_website_data_manager_set_tls_errors_policy(data, WEBKIT_TLS_ERRORS_POLICY_FAIL);
    WebKitWebContext* c = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    webkit_web_context_set_sandbox_enabled(c, TRUE);
    webkit_web_context_set_cache_model(c, WEBKIT_CACHE_MODEL_WEB_BROWSER);
    return c;
  }();
  return context;
}

namespace {
// "scheme:" per RFC 3986, but "host:port" is a host with a port.
bool HasScheme(const std::string& text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  size_t i = 1;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') break;
    ++i;
  }
  if (i >= text.size() || text[i] != ':') return false;
  size_t j = i + 1;
  while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
  const bool port = j > i + 1 && (j == text.size() || text[j] == '/');
  return !port;
}
}  // namespace

std::string FixUpAddress(const std::string& text) {
  if (text.empty() || HasScheme(text)) return text;
  return "http://" + text;
}

TWebBrowser::TWebBrowser()
    : View_(WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(SharedWebContext()))) {
  // Ours until the destructor, whichever container holds it meanwhile.
  g_object_ref_sink(View_);
  DecideId_ = g_signal_connect(View_, "decide-policy", G_CALLBACK(DecidePolicy), this);
  LoadId_ = g_signal_connect(View_, "load-changed", G_CALLBACK(LoadChanged), this);
}

TWebBrowser::~TWebBrowser() {
  g_signal_handler_disconnect(View_, DecideId_);
  g_signal_handler_disconnect(View_, LoadId_);
  g_object_unref(View_);
}

void TWebBrowser::Navigate(const std::string& url) {
  webkit_web_view_load_uri(View_, FixUpAddress(url).c_str());
}

void TWebBrowser::Stop() { webkit_web_view_stop_loading(View_); }

void TWebBrowser::Fail() noexcept {
  try {
    if (OnError) OnError(std::current_exception());
  } catch (...) {
    g_warning("error while reporting an error");
  }
}

gboolean TWebBrowser::DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self) noexcept {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  auto* browser = static_cast<TWebBrowser*>(self);
  try {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    // A redirect continues a navigation that was reported already.
    if (webkit_navigation_action_is_redirect(action)) return FALSE;
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (browser->OnBeforeNavigate2) browser->OnBeforeNavigate2(uri ? uri : "");
  } catch (...) {
    browser->Fail();
  }
  // The navigation always goes on; the default handler lets it through.
  return FALSE;
}

void TWebBrowser::LoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) noexcept {
  auto* browser = static_cast<TWebBrowser*>(self);
  try {
    if (event == WEBKIT_LOAD_STARTED && browser->OnDownloadBegin) browser->OnDownloadBegin();
    if (event == WEBKIT_LOAD_FINISHED && browser->OnDownloadComplete) browser->OnDownloadComplete();
  } catch (...) {
    browser->Fail();
  }
}

}  // namespace yikes
