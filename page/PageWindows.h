#pragma once
// The browser's windows around one main window's pages: the windows its
// pages opened (and theirs), and the downloads they hand on, which the
// process shares, and where a link the user opens in a new main window goes.
// Going, the opened windows close first (their views are
// tied to the main one); downloads still running stop when their owner goes.
#include <functional>
#include <string>

#include "core/PermissionStore.h"
#include "page/DesktopNotifications.h"
#include "page/DownloadsWindow.h"
#include "page/PopupWindow.h"
#include "support/ErrorRoute.h"

namespace yikes {

// What every main window of the process shares beside the engine: the
// downloads with their window, what the user let sites do for the run, and
// the way of pages' notifications to the desktop.
// The application owns it; a main window made without one (a test's) makes
// its own.
//
// In:    downloads from the browsers of every main window.
// State: the downloads and their window; the permissions given; the
//        notifications on the desktop.
// Out:   errors of the downloads to `onError`.
struct TProcessServices {
  explicit TProcessServices(TErrorRoute onError) : Downloads(std::move(onError)) {}
  TProcessServices(const TProcessServices&) = delete;
  TProcessServices& operator=(const TProcessServices&) = delete;

  TDownloads Downloads;
  TPermissionStore Permissions;
  TDesktopNotifications Notifications;
};

class TPageWindows {
 public:
  explicit TPageWindows(TProcessServices& shared)
      : Downloads(shared.Downloads),
        Permissions(shared.Permissions),
        Notifications(shared.Notifications) {}
  TPageWindows(const TPageWindows&) = delete;
  TPageWindows& operator=(const TPageWindows&) = delete;

  // The process's, not owned.
  TDownloads& Downloads;
  TPermissionStore& Permissions;
  TDesktopNotifications& Notifications;
  TPopupList Popups;
  // Where a link the user opens in a new main window goes, from any page
  // of these windows: the main window's hook; none, nowhere.
  std::function<void(const std::string& address)> NewMainWindow;
};

}  // namespace yikes
