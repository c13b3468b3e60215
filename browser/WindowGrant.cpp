#include "browser/WindowGrant.h"

#include "browser/OwnPages.h"
#include "core/AddressFixUp.h"
#include "core/NewWindowClick.h"

namespace yikes {

bool TWindowGrant::ForNewMainWindow(const char* uri) {
  return uri != nullptr && *uri != '\0' && !IsOwnPage(uri) && !IsScriptAddress(uri);
}

bool TWindowGrant::NewMainWindow(WebKitNavigationAction* action, IPageWindowEvents& page) {
  // A page's script may click a link with any button and keys: only the
  // user's own click counts.
  if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED ||
      !webkit_navigation_action_is_user_gesture(action) ||
      !OpensNewMainWindow(webkit_navigation_action_get_mouse_button(action),
                          webkit_navigation_action_get_modifiers(action)))
    return false;
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (!ForNewMainWindow(uri)) return false;
  // Once a click: another such navigation of the same gesture leaves the
  // page where it is and opens nothing.
  if (Grant_.Take()) page.OpenInNewMainWindow(uri);
  return true;
}

}  // namespace yikes
