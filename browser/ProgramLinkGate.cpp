#include "browser/ProgramLinkGate.h"

#include <gio/gio.h>
#include <glib.h>

#include "browser/OwnPages.h"
#include "core/AddressFixUp.h"
#include "core/AddressHost.h"
#include "core/ProgramLinks.h"
#include "support/ObjectRef.h"

namespace yikes {

namespace {

// The browser's own pages are the engine's to show, whatever their scheme.
bool OtherProgramsAddress(const char* uri) {
  return uri != nullptr && !IsOwnPage(uri) && ForOtherProgram(uri);
}

}  // namespace

bool TProgramLinkGate::Decide(WebKitNavigationAction* action, IPagePrompts& page,
                              const std::string& shown) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (!OtherProgramsAddress(uri)) return false;
  // A script looping over links in the handler of one click asks once.
  if (webkit_navigation_action_is_user_gesture(action) && Grant_.Take())
    page.OtherProgramAsked(uri, AddressHost(shown));
  return true;
}

bool TProgramLinkGate::Typed(const std::string& address, IPagePrompts& page) {
  if (!OtherProgramsAddress(address.c_str())) return false;
  // With no program for it, the engine's failure says on the own page that
  // the browser does not open such addresses, in place of the page.
  if (!TObjectRef<GAppInfo>::Adopt(
          g_app_info_get_default_for_uri_scheme(AddressScheme(address).c_str())))
    return false;
  page.OtherProgramAsked(address, "");
  return true;
}

}  // namespace yikes
