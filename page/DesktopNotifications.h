#pragma once
// A page's notifications on the desktop, titled with their site («site:
// title»): through the program's GApplication when it is one on the session
// bus (GLib hands them to the desktop's service), else straight to the
// desktop's notification service (org.freedesktop.Notifications). A
// notification the page closes is withdrawn; one with the tag of an earlier
// one of its site replaces it. Nowhere to send it: it is dropped.
//
// In:    Show, a notification of a page whose site the user allowed them.
// State: what is on the desktop, by the page's notification, until the
//        page closes it.
// Out:   the desktop's notifications.
#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <map>
#include <string>

#include "support/ObjectRef.h"
#include "support/SignalConnection.h"

namespace yikes {

class TDesktopNotifications {
 public:
  TDesktopNotifications();
  ~TDesktopNotifications();
  TDesktopNotifications(const TDesktopNotifications&) = delete;
  TDesktopNotifications& operator=(const TDesktopNotifications&) = delete;

  void Show(WebKitNotification* notification, const std::string& site);

 private:
  struct TShown {
    WebKitNotification* Page = nullptr;  // held by the connection
    TSignalConnection Closed;
    uint32_t BusId = 0;  // the service's number for it, once it answers
  };
  static void Closed(WebKitNotification* notification, gpointer self) noexcept;
  static void Sent(GObject* bus, GAsyncResult* result, gpointer self) noexcept;
  void Withdraw(const std::string& key);

  // Cancels the service's answers still to come when this goes.
  TObjectRef<GCancellable> Going_;
  // By "site\ntag", or the engine's number for an untagged one.
  std::map<std::string, TShown> Shown_;
};

}  // namespace yikes
