#include "browser/UnresponsivePage.h"

#include <utility>

#include "core/GLibHolders.h"

namespace yikes {

TUnresponsivePage::TUnresponsivePage(WebKitWebView* view, TErrorRoute route,
                                     std::function<void()> endLoad, std::function<void()> stopped)
    : View_(view),
      Route_(std::move(route)),
      EndLoad_(std::move(endLoad)),
      Stopped_(std::move(stopped)) {}

void TUnresponsivePage::UserNavigates(const std::string& address) {
  // A process that seems well may still be caught: if it stops answering
  // before the new page commits, it is ended then (ResponsivenessChanged).
  Waits_ = address;
  StopCheck_.Remove();
}

void TUnresponsivePage::UserStops() {
  Waits_.clear();
  if (!webkit_web_view_get_is_web_process_responsive(View_)) {
    StopPage();
    return;
  }
  webkit_web_view_stop_loading(View_);
  // A page caught in a script answers nothing, and the engine may not know
  // yet: asked once, and stopped if it does not answer in time.
  webkit_web_view_evaluate_javascript(View_, "0", -1, "yikes-ping", nullptr, Pings_.Get(),
                                      PingAnswered, this);
  StopCheck_.Timeout(StopAnswerMs, StopUnanswered, this);
}

void TUnresponsivePage::StopPage() {
  StopCheck_.Remove();
  EndProcess();
  Stopped_();
}

void TUnresponsivePage::PingAnswered(GObject* view, GAsyncResult* result, gpointer self) noexcept {
  TGError error;
  TObjectRef<JSCValue>::Adopt(
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, error.Out()));
  // Cancelled: the browser has gone.
  if (!error.Matches(G_IO_ERROR, G_IO_ERROR_CANCELLED))
    static_cast<TUnresponsivePage*>(self)->StopCheck_.Remove();
}

gboolean TUnresponsivePage::StopUnanswered(gpointer self) noexcept {
  auto* page = static_cast<TUnresponsivePage*>(self);
  page->StopCheck_.Ended();
  Guarded(page->Route_, [page] { page->StopPage(); });
  return G_SOURCE_REMOVE;
}

void TUnresponsivePage::EndProcess() {
  // Its load, if any, ends here; the engine's word of the end is not awaited.
  EndLoad_();
  Terminating_ = true;
  webkit_web_view_terminate_web_process(View_);
}

void TUnresponsivePage::ResponsivenessChanged() {
  if (!webkit_web_view_get_is_web_process_responsive(View_)) GoOnAnew();
}

void TUnresponsivePage::GoOnAnew() {
  // Caught in a script while the user waits: a fresh process goes on.
  if (Waits_.empty()) return;
  const std::string address = std::exchange(Waits_, {});
  EndProcess();
  webkit_web_view_load_uri(View_, address.c_str());
}

bool TUnresponsivePage::EndedOnPurpose(WebKitWebProcessTerminationReason reason) {
  if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API || !Terminating_) return false;
  Terminating_ = false;
  return true;
}

}  // namespace yikes
