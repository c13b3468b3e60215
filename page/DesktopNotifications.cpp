/*
 * Sends a page's notifications to the desktop by one of two routes and takes them back when the
 * page closes them. Show files the notification in Shown_ under a key and sends it through
 * GApplication, which identifies it by that key, or over D-Bus, where Sent later stores the number
 * the service gave. Closed finds the entry by its WebKit object and Withdraw removes it by the
 * same two routes.
 */
#include "page/DesktopNotifications.h"

#include <memory>

namespace yikes {

namespace {

constexpr const char* Service = "org.freedesktop.Notifications";
constexpr const char* ServicePath = "/org/freedesktop/Notifications";

// The program as a GApplication on the bus, if it is one.
GApplication* Application() {
  // An application that is not registered cannot send notifications, so it counts as none and the
  // D-Bus route is taken.
  GApplication* app = g_application_get_default();
  return app != nullptr && g_application_get_is_registered(app) ? app : nullptr;
}

// What the service's answer is for: the notification's key.
struct TSending {
  TDesktopNotifications* Self;
  std::string Key;
};

}  // namespace

TDesktopNotifications::TDesktopNotifications()
    : Going_(TObjectRef<GCancellable>::Adopt(g_cancellable_new())) {}

// A cancelled call still reaches Sent, but with a null answer, so Self is not touched after this
// object has gone.
TDesktopNotifications::~TDesktopNotifications() { g_cancellable_cancel(Going_.Get()); }

void TDesktopNotifications::Show(WebKitNotification* notification, const std::string& site) {
  const char* title = webkit_notification_get_title(notification);
  const char* body = webkit_notification_get_body(notification);
  const char* tag = webkit_notification_get_tag(notification);
  // Tag "chat" on site "a.org" gives "a.org\nchat", so the same tag on another site stays
  // separate. A null or empty tag falls back to WebKit's number.
  const std::string key = tag != nullptr && *tag != '\0'
                              ? site + "\n" + tag
                              : std::to_string(webkit_notification_get_id(notification));
  const std::string heading = site + ": " + (title ? title : "");
  // A repeated key finds the earlier entry with its BusId, which Notify below takes as the
  // notification to replace; a new entry holds 0, which asks for a new one.
  TShown& shown = Shown_[key];
  shown.Page = notification;
  // Replaces the connection to the earlier notification under this key, so that one's closing no
  // longer withdraws its successor.
  shown.Closed = TSignalConnection(notification, "closed", G_CALLBACK(Closed), this);
  if (GApplication* app = Application()) {
    auto sent = TObjectRef<GNotification>::Adopt(g_notification_new(heading.c_str()));
    if (body != nullptr && *body != '\0') g_notification_set_body(sent.Get(), body);
    g_application_send_notification(app, ("page-" + key).c_str(), sent.Get());
    return;
  }
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return;
  g_dbus_connection_call(
      bus, Service, ServicePath, Service, "Notify",
      g_variant_new("(susssasa{sv}i)", "Yikes!..", shown.BusId, "org.kettlefox.Yikes",
                    heading.c_str(), body ? body : "", nullptr, nullptr, -1),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, Going_.Get(), Sent,
      new TSending{this, key});
  g_object_unref(bus);
}

void TDesktopNotifications::Sent(GObject* bus, GAsyncResult* result, gpointer data) noexcept {
  // Takes back the TSending that Show allocated, so it is freed on the early return too.
  std::unique_ptr<TSending> sending(static_cast<TSending*>(data));
  GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr);
  // Cancelled: this has gone. No service: nothing to show it.
  if (answer == nullptr) return;
  guint32 id = 0;
  g_variant_get(answer, "(u)", &id);
  g_variant_unref(answer);
  // Looked up by key again rather than kept as a pointer, since the entry may have been withdrawn
  // while the call was under way.
  const auto shown = sending->Self->Shown_.find(sending->Key);
  if (shown != sending->Self->Shown_.end()) shown->second.BusId = id;
}

void TDesktopNotifications::Closed(WebKitNotification* notification, gpointer data) noexcept {
  auto* self = static_cast<TDesktopNotifications*>(data);
  for (const auto& [key, shown] : self->Shown_)
    if (shown.Page == notification) {
      // Withdraw erases the entry and then still uses the key, so it is given a copy and not the
      // map's own string.
      self->Withdraw(std::string(key));
      return;
    }
}

void TDesktopNotifications::Withdraw(const std::string& key) {
  const auto shown = Shown_.find(key);
  if (shown == Shown_.end()) return;
  // Read before the erase, which destroys the entry and its connection.
  const uint32_t busId = shown->second.BusId;
  Shown_.erase(shown);
  if (GApplication* app = Application()) {
    g_application_withdraw_notification(app, ("page-" + key).c_str());
    return;
  }
  if (busId == 0) return;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return;
  g_dbus_connection_call(bus, Service, ServicePath, Service, "CloseNotification",
                         g_variant_new("(u)", busId), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                         nullptr, nullptr);
  g_object_unref(bus);
}

}  // namespace yikes
