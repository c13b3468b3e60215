#pragma once
// Whether a download of the view is the user's, from the engine's own
// account of the user's actions: a navigation's gesture, an address the
// window asked for, the clicks and keys in the view. See core/DownloadGrants.
//
// In:    the user's actions and navigations; navigations and responses
//        decided; the view's downloads.
// State: the grants (core/DownloadGrants).
// Out:   IPageDownloads: a download followed, or held unasked.
#include <webkit2/webkit2.h>

#include "browser/PageEvents.h"
#include "core/DownloadGrants.h"

namespace yikes {

class TDownloadRule {
 public:
  void UserAction() { Grants_.UserAction(); }
  void UserNavigates(const std::string& address) { Grants_.UserNavigates(address); }
  void PageCommitted() { Grants_.PageCommitted(); }
  // A navigation or new-window action decided; `typed`: the window's own.
  void Navigation(WebKitNavigationAction* action, bool typed);
  // A response the engine shows as a page: its navigation was no file.
  void PageShown(WebKitURIResponse* response);
  // Whether the user's action is behind it; spends that action.
  bool Allows(WebKitDownload* download);
  // Hands a download of the view to `page`: followed when the user's action
  // is behind it, else held for the user, unasked, nothing written (a page
  // may start any number on its own).
  void Hand(WebKitDownload* download, IPageDownloads& page);
  // What a window the user's click opened takes with it.
  TDownloadRule HandOver() { return TDownloadRule(Grants_.HandOver()); }

  TDownloadRule() = default;

 private:
  explicit TDownloadRule(TDownloadGrants grants) : Grants_(std::move(grants)) {}
  TDownloadGrants Grants_;
};

}  // namespace yikes
