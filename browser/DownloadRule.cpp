/*
 * Copies addresses and gesture flags from the engine's navigations and shown pages into the
 * grants, against which each download handed over later is checked.
 */
#include "browser/DownloadRule.h"

namespace yikes {

void TDownloadRule::Navigation(WebKitNavigationAction* action, bool typed) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri == nullptr) return;
  Grants_.Navigation(uri, webkit_navigation_action_is_user_gesture(action), typed,
                     webkit_navigation_action_is_redirect(action));
}

void TDownloadRule::PageShown(WebKitURIResponse* response) {
  const char* uri = webkit_uri_response_get_uri(response);
  if (uri != nullptr) Grants_.PageShown(uri);
}

bool TDownloadRule::Allows(WebKitDownload* download) {
  WebKitURIRequest* request = webkit_download_get_request(download);
  // A download without a request or address still reaches Take, as an empty string, so the grants
  // alone decide.
  const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  return Grants_.Take(uri != nullptr ? uri : "");
}

void TDownloadRule::Hand(WebKitDownload* download, IPageDownloads& page) {
  // Ask just once per download: the call spends the grant, so a second could answer differently.
  if (Allows(download))
    page.DownloadStarted(download);
  else
    page.DownloadUnasked(download);
}

}  // namespace yikes
