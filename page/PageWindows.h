#pragma once
// The browser's windows around one main window's pages: the windows its
// pages opened (and theirs), and its downloads with their window. Going, the
// opened windows close first (their views are tied to the main one), then
// downloads still running stop.
#include "page/DownloadsWindow.h"
#include "page/PopupWindow.h"
#include "support/ErrorRoute.h"

namespace yikes {

class TPageWindows {
 public:
  explicit TPageWindows(TErrorRoute onError) : Downloads(std::move(onError)) {}
  TPageWindows(const TPageWindows&) = delete;
  TPageWindows& operator=(const TPageWindows&) = delete;

  TDownloads Downloads;
  TPopupList Popups;
};

}  // namespace yikes
