#include "browser/OwnPageRule.h"

#include "browser/OwnPages.h"
#include "core/AddressShown.h"
#include "core/FailedLoad.h"
#include "core/WebSearch.h"

namespace yikes {

namespace {

TLoadError ErrorKind(const GError* error) {
  // Where the engine shows nothing either: a stop, a download, an answer
  // without content, a plug-in's load; and a load cancelled under the
  // network layer, as when an own page (a refused certificate) replaces it.
  if (error == nullptr ||
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR,
                      WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
      g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD))
    return TLoadError::Silent;
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI))
    return TLoadError::CannotOpen;
  return TLoadError::Other;
}

}  // namespace

void TOwnPageRule::Show(const std::string& html, const char* address,
                        const std::string& standsFor) {
  // Never an own address: a page may ask for one, and it stands for nothing.
  if (!IsOwnPage(standsFor.c_str())) StandsFor_ = KeptAddress(standsFor);
  Loading_ = address;
  webkit_web_view_load_alternate_html(View_, html.c_str(), address, nullptr);
}

void TOwnPageRule::ProcessDied(WebKitWebProcessTerminationReason reason, const std::string& lost) {
  // Once only until the user loads again.
  if (CrashShown_) return;
  CrashShown_ = true;
  if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT)
    Show(MemoryPage(), MemoryPageAddress, lost);
  else
    Show(CrashedPage(), CrashedPageAddress, lost);
}

void TOwnPageRule::Stopped(const std::string& stopped) {
  Show(StoppedPage(), StoppedPageAddress, stopped);
}

bool TOwnPageRule::LoadFailed(const char* uri, const GError* error, bool userLoad,
                              const std::string& typed) {
  const std::string failed = uri ? uri : "";
  switch (FailedLoadPage(ErrorKind(error), userLoad, typed, IsOwnPage(failed.c_str()))) {
    case TFailedLoadPage::Engines:
      return false;
    case TFailedLoadPage::Untouched:
      return true;
    case TFailedLoadPage::SearchWords:
      // The engine was asked for the words as they were, and its reason
      // means nothing to the user.
      Show(WordsPage(typed, SearchAddress(typed, SearchTemplate())), FailedPageAddress, failed);
      return true;
    case TFailedLoadPage::Failure:
      // The engine's own page is one English line; ours says it in the
      // window's language.
      Show(FailedPage(failed, FailureOf(error, failed, Redirects_), error), FailedPageAddress,
           failed);
      return true;
  }
  return false;
}

}  // namespace yikes
