#pragma once
// The browser's own pages (a failed load, a refused certificate, a page
// crashed, out of memory or stopped) in the view: each stands for the
// address it replaces, which the window goes on naming, and is no load of
// the user's. No own address loads but the own page being shown; the one
// after a crash shows once until the user loads again, or a process that dies
// on it too would be started over and over. A failed load's page is picked by
// core/FailedLoad.
//
// In:    own pages to show; the main frame's loads begun and redirected; own
//        addresses decided; processes ended; loads failed.
// State: the own page being loaded, the address the one on screen stands
//        for, whether the crash page is the last load, the load's redirects.
// Out:   the own page loaded in the view; whether an own address may load.
#include <webkit2/webkit2.h>

#include <string>
#include <utility>

namespace yikes {

class TOwnPageRule {
 public:
  explicit TOwnPageRule(WebKitWebView* view) : View_(view) {}

  // Shows `html` under the own `address`, standing for `standsFor`.
  void Show(const std::string& html, const char* address, const std::string& standsFor);
  // The address the own page on screen stands for.
  const std::string& StandsFor() const { return StandsFor_; }
  // An own address to load: whether it is the own page being shown (then
  // it loads, once).
  bool Admits(const char* uri) { return uri == std::exchange(Loading_, {}); }

  // A load of a page (not an own one) began, or was redirected.
  void LoadStarted() {
    CrashShown_ = false;
    Redirects_ = 0;
  }
  void Redirected() { ++Redirects_; }
  // The page's process died for `reason` (not on purpose) while `lost` was
  // shown: its page, once.
  void ProcessDied(WebKitWebProcessTerminationReason reason, const std::string& lost);
  // The page stopped for not answering or for hindering the window, in
  // place of `stopped`.
  void Stopped(const std::string& stopped);
  // The main frame's load of `uri` failed with `error`; `userLoad` and
  // `typed`: the user's navigation, as the reports keep it. Whether it is
  // handled (an own page or nothing shows) or left to the engine.
  bool LoadFailed(const char* uri, const GError* error, bool userLoad, const std::string& typed);

 private:
  WebKitWebView* View_;
  // The own page being loaded: the one own address that may load.
  std::string Loading_;
  std::string StandsFor_;
  bool CrashShown_ = false;  // the crash or memory page is the last load
  // Redirects the main frame's load has followed.
  int Redirects_ = 0;
};

}  // namespace yikes
