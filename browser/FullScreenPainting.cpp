/*
 * Polls the page asynchronously once full screen begins, and forces the view's acceleration policy
 * on when the element found is a video. Entered starts a look; its answer arrives in Looked, which
 * switches the policy, arms a timer for another look, or gives up. Left stops whichever of the two
 * is pending and undoes a switch.
 */
#include "browser/FullScreenPainting.h"

#include <string>

#include "core/GLibHolders.h"

namespace yikes {

namespace {
// The engine sets the element just after it asks for the screen: looked for
// every 50 ms, for two seconds at most.
constexpr unsigned LookEveryMs = 50;
constexpr unsigned MostLooks = 40;
}  // namespace

TFullScreenPainting::~TFullScreenPainting() {
  if (Looking_) g_cancellable_cancel(Looking_.Get());
}

void TFullScreenPainting::Entered() {
  if (WithGL_) return;
  Looks_ = 0;
  Look();
}

void TFullScreenPainting::Left() {
  if (Looking_) g_cancellable_cancel(Looking_.Get());
  Looking_ = {};
  Again_.Remove();
  // NEVER is the policy to return to: Switched_ is set only after Entered got past its WithGL_
  // check.
  if (Switched_) Paint(WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  Switched_ = false;
}

void TFullScreenPainting::Look() {
  Looking_ = TObjectRef<GCancellable>::Adopt(g_cancellable_new());
  webkit_web_view_evaluate_javascript(
      View_, "(() => { const e = document.fullscreenElement; return e ? e.localName : '' })()", -1,
      "yikes-full-screen", nullptr, Looking_.Get(), Looked, this);
}

void TFullScreenPainting::Looked(GObject* view, GAsyncResult* result, gpointer data) noexcept {
  TGError error;
  auto value = TObjectRef<JSCValue>::Adopt(
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, error.Out()));
  // Cancelled: left, or the browser has gone.
  if (error.Matches(G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  // Touched only after the cancel check, since the destructor cancels and the object may be gone
  // by now.
  auto* self = static_cast<TFullScreenPainting*>(data);
  self->Looking_ = {};
  std::string element;
  if (value && jsc_value_is_string(value.Get())) {
    const TGString name(jsc_value_to_string(value.Get()));
    element = name.Get();
  }
  if (element == "video") {
    self->Switched_ = true;
    self->Paint(WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
  } else if (element.empty() && ++self->Looks_ < MostLooks) {
    // A failed evaluation also leaves the name empty and is retried. Looks 1 to 39 arm the timer,
    // the 40th does not.
    self->Again_.Timeout(LookEveryMs, LookAgain, self);
  }
}

gboolean TFullScreenPainting::LookAgain(gpointer data) noexcept {
  auto* self = static_cast<TFullScreenPainting*>(data);
  self->Again_.Ended();
  self->Look();
  return G_SOURCE_REMOVE;
}

void TFullScreenPainting::Paint(WebKitHardwareAccelerationPolicy policy) {
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(View_), policy);
}

}  // namespace yikes
