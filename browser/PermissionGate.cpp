/*
 * Answers the engine's permission requests from the answers kept, or else by a question to the
 * user. Ask reduces a request to a site key and a permission key, and DecidePermission picks the
 * step from what is known of the pair. A request that needs the user is parked in Waiting_ until
 * Answered comes with the same two keys. Query and Notify read the same store and ask nobody. The
 * two keys are all that ties these methods together, so they must be built alike throughout.
 */
#include "browser/PermissionGate.h"

#include <optional>

#include "core/PermissionRule.h"
#include "core/PermissionStore.h"

namespace yikes {

namespace {

using K = TPermissionKind;

// The site of the page in `view` as its security origin names it: its key
// and its name for the user.
struct TSite {
  std::string Key, Name;
};

// Both parts are empty when the view has no address or no origin can be made of it. The scheme and
// host belong to the origin, so the site's strings are built before the unref.
TSite SiteOf(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  if (uri == nullptr) return {};
  WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(uri);
  if (origin == nullptr) return {};
  const char* scheme = webkit_security_origin_get_protocol(origin);
  const char* host = webkit_security_origin_get_host(origin);
  const guint16 port = webkit_security_origin_get_port(origin);
  TSite site{PermissionSiteKey(scheme ? scheme : "", host ? host : "", port),
             PermissionSiteName(host ? host : "", port)};
  webkit_security_origin_unref(origin);
  return site;
}

// Empty for a kind of request not listed here. The ask's second part is filled for two kinds: the
// other domain for site data, and the key system's name for protected media.
std::optional<TPermissionAsk> AskOf(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request))
    return TPermissionAsk{K::Notifications, ""};
  if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) return TPermissionAsk{K::Location, ""};
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    // Screen sharing arrives as the same request type as camera and microphone, so it is told
    // apart before the devices are looked at.
    if (webkit_user_media_permission_is_for_display_device(media))
      return TPermissionAsk{K::Screen, ""};
    const bool audio = webkit_user_media_permission_is_for_audio_device(media);
    const bool video = webkit_user_media_permission_is_for_video_device(media);
    if (audio && video) return TPermissionAsk{K::CameraAndMicrophone, ""};
    // Audio with video has gone by now: video alone is the camera, anything else the microphone.
    return TPermissionAsk{video ? K::Camera : K::Microphone, ""};
  }
  if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) return TPermissionAsk{K::PointerLock, ""};
  if (WEBKIT_IS_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request)) {
    const char* other = webkit_website_data_access_permission_request_get_requesting_domain(
        WEBKIT_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request));
    return TPermissionAsk{K::SiteData, other ? other : ""};
  }
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) return TPermissionAsk{K::Clipboard, ""};
  if (WEBKIT_IS_MEDIA_KEY_SYSTEM_PERMISSION_REQUEST(request)) {
    const char* name = webkit_media_key_system_permission_get_name(
        WEBKIT_MEDIA_KEY_SYSTEM_PERMISSION_REQUEST(request));
    return TPermissionAsk{K::ProtectedMedia, name ? name : ""};
  }
  return std::nullopt;
}

// The engine keeps its own list of the sites allowed notifications, which its
// pages' Notification.permission and later requests read; without it a
// request answered once is refused the next time.
void TellNotificationAnswers(WebKitWebContext* context, const TPermissionStore& store) {
  GList* allowed = nullptr;
  GList* denied = nullptr;
  // Goes through all the answers kept for notifications, not just the newest, so the engine gets
  // the whole picture. The site key doubles as an address here; one that yields no origin is left
  // out.
  for (const auto& [site, yes] : store.Answers(PermissionKey({K::Notifications, ""}))) {
    WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(site.c_str());
    if (origin == nullptr) continue;
    if (yes)
      allowed = g_list_prepend(allowed, origin);
    else
      denied = g_list_prepend(denied, origin);
  }
  webkit_web_context_initialize_notification_permissions(context, allowed, denied);
  // The lists and their origins are still ours after the call, so both are freed here.
  g_list_free_full(allowed, reinterpret_cast<GDestroyNotify>(webkit_security_origin_unref));
  g_list_free_full(denied, reinterpret_cast<GDestroyNotify>(webkit_security_origin_unref));
}

// Ask and Answered both answer through here, so an allowed pointer lock is announced whether the
// answer was kept or has just been given.
void Answer(WebKitPermissionRequest* request, bool allowed, IPageDisplay& display) {
  if (!allowed) {
    webkit_permission_request_deny(request);
    return;
  }
  webkit_permission_request_allow(request);
  // The engine takes the pointer at once, with no sign of its own.
  if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) display.PointerLocked();
}

}  // namespace

// True when the request was answered or parked. False leaves it untouched, for the caller to deal
// with.
bool TPermissionGate::Ask(WebKitWebView* view, WebKitPermissionRequest* request, IPagePrompts& page,
                          IPageDisplay& display) {
  TPermissionStore* store = page.Permissions();
  const TSite site = SiteOf(view);
  // Which devices the page may name (asked on the way to the camera and
  // microphone): told when the user let the site have one, never asked.
  if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) {
    bool allowed = false;
    if (store != nullptr)
      for (K kind : {K::Camera, K::Microphone, K::CameraAndMicrophone})
        allowed = allowed || store->Answer(site.Key, PermissionKey({kind, ""})) == true;
    Answer(request, allowed, display);
    return true;
  }
  const std::optional<TPermissionAsk> ask = AskOf(request);
  // Comes before the check of the store, so an unknown kind is left to the caller even when there
  // is no store.
  if (!ask) return false;
  if (store == nullptr) {
    Answer(request, false, display);
    return true;
  }
  const std::string key = PermissionKey(*ask);
  // Points into Waiting_, so it holds good only until the list changes; nothing below adds to the
  // list before its use.
  TWaiting* waiting = nullptr;
  for (TWaiting& w : Waiting_)
    if (w.Site == site.Key && w.Key == key) waiting = &w;
  // All four arguments are computed on every pass: Grant_.Take() runs even where a kept answer
  // would settle the matter.
  const TPermissionStep step = DecidePermission(store->Answer(site.Key, key), waiting != nullptr,
                                                Grant_.Take(), store->Refused(site.Key));
  switch (step) {
    case TPermissionStep::Allow:
    case TPermissionStep::Deny:
      Answer(request, step == TPermissionStep::Allow, display);
      return true;
    case TPermissionStep::WaitForBar:
      // Relies on DecidePermission giving this step only when told that a question is open, as
      // `waiting` is null otherwise. A page that asks for its location twice thus raises one
      // question with two requests behind it.
      waiting->Requests.emplace_back(request);
      return true;
    case TPermissionStep::Ask:
      break;
  }
  // Asked before anything is parked, so a refusal has nothing to undo. The user's answer must come
  // after this returns, since Answered looks for the entry made below.
  if (!page.PermissionAsked({site.Key, key, PermissionQuestion(site.Name, *ask)})) {
    Answer(request, false, display);
    return true;
  }
  Waiting_.push_back({site.Key, key, {}});
  // The reference keeps the request alive until the user answers, well after this call.
  Waiting_.back().Requests.emplace_back(request);
  return true;
}

bool TPermissionGate::Query(WebKitPermissionStateQuery* query, IPagePrompts& page) {
  const char* name = webkit_permission_state_query_get_name(query);
  const std::optional<K> kind = PermissionKindNamed(name ? name : "");
  // A name with no kind of ours leaves the query unfinished, for the caller.
  if (!kind) return false;
  // Borrowed from the query, so there is no unref here, unlike in SiteOf. It may be null, and the
  // key is then made of empty parts.
  WebKitSecurityOrigin* origin = webkit_permission_state_query_get_security_origin(query);
  const char* scheme = origin ? webkit_security_origin_get_protocol(origin) : nullptr;
  const char* host = origin ? webkit_security_origin_get_host(origin) : nullptr;
  const std::string site = PermissionSiteKey(scheme ? scheme : "", host ? host : "",
                                             origin ? webkit_security_origin_get_port(origin) : 0);
  const TPermissionStore* store = page.Permissions();
  // Three outcomes: no store gives false and so "denied"; a store without an answer gives an empty
  // optional and so "prompt"; a kept answer gives itself. The page learns the state and no
  // question is raised.
  const std::optional<bool> kept =
      store ? store->Answer(site, PermissionKey({*kind, ""})) : std::optional<bool>(false);
  webkit_permission_state_query_finish(query, !kept   ? WEBKIT_PERMISSION_STATE_PROMPT
                                              : *kept ? WEBKIT_PERMISSION_STATE_GRANTED
                                                      : WEBKIT_PERMISSION_STATE_DENIED);
  return true;
}

void TPermissionGate::Answered(WebKitWebView* view, const std::string& site, const std::string& key,
                               bool allowed, IPagePrompts& page, IPageDisplay& display) {
  if (TPermissionStore* store = page.Permissions()) {
    // Kept before the waiting requests are answered, so that an ask they set off finds this
    // answer. Without a store the answer still reaches those requests but is not kept.
    store->Remember(site, key, allowed);
    // The engine's own list covers notifications alone, so other permissions need no telling.
    if (key == PermissionKey({K::Notifications, ""}))
      TellNotificationAnswers(webkit_web_view_get_context(view), *store);
  }
  for (auto it = Waiting_.begin(); it != Waiting_.end(); ++it)
    if (it->Site == site && it->Key == key) {
      // Out of the list first: an answer may bring the page's next ask at once.
      const TWaiting answered = std::move(*it);
      // Erasing ends the use of `it`, hence the return once the requests are answered. One entry
      // is all there is to find, because Ask adds later requests for the same pair to the open
      // one.
      Waiting_.erase(it);
      for (const auto& request : answered.Requests) Answer(request.Get(), allowed, display);
      return;
    }
}

void TPermissionGate::Notify(WebKitWebView* view, WebKitNotification* notification,
                             IPagePrompts& answers, IPageDisplay& page) {
  const TSite site = SiteOf(view);
  const TPermissionStore* store = answers.Permissions();
  // Looks the answer up afresh for each notification, so a changed answer counts at once. "Not
  // answered" differs from true just as "no" does, and both show nothing.
  if (store == nullptr || store->Answer(site.Key, PermissionKey({K::Notifications, ""})) != true)
    return;
  page.NotificationShown(notification, site.Name);
}

}  // namespace yikes
