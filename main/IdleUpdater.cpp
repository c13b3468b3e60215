#include "main/IdleUpdater.h"

#include <gtk/gtk.h>

#include "support/ErrorBox.h"

namespace yikes {

namespace {
TIdleUpdater* Current = nullptr;

// Every GDK event passes here on its way to GTK.
void EventHook(GdkEvent* event, gpointer) {
  gtk_main_do_event(event);
  if (Current) Current->Arm();
}

void PlainHook(GdkEvent* event, gpointer) { gtk_main_do_event(event); }
}  // namespace

TIdleUpdater::TIdleUpdater(std::function<void()> update) : Update_(std::move(update)) {
  Current = this;
  gdk_event_handler_set(EventHook, nullptr, nullptr);
  Arm();
}

TIdleUpdater::~TIdleUpdater() {
  if (Current == this) {
    Current = nullptr;
    gdk_event_handler_set(PlainHook, nullptr, nullptr);
  }
}

void TIdleUpdater::Arm() {
  if (Source_.Active()) return;
  // Below redraws and every other source: runs when the queue is empty, and
  // at most once a frame however fast events come.
  const gint64 since = g_get_monotonic_time() - LastRunUs_;
  if (since >= FrameUs)
    Source_.Idle(Run, this, G_PRIORITY_LOW);
  else
    Source_.Timeout(static_cast<guint>((FrameUs - since) / 1000) + 1, Run, this, G_PRIORITY_LOW);
}

gboolean TIdleUpdater::Run(gpointer self) noexcept {
  auto* updater = static_cast<TIdleUpdater*>(self);
  updater->Source_.Ended();
  updater->LastRunUs_ = g_get_monotonic_time();
  ++updater->Runs_;
  Guarded([&] { updater->Update_(); });
  return G_SOURCE_REMOVE;
}

}  // namespace yikes
