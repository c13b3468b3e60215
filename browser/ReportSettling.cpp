#include "browser/ReportSettling.h"

#include "browser/OwnPages.h"
#include "core/AddressShown.h"

namespace yikes {

TReportSettling::TReportSettling(WebKitWebView* view, const TOwnPageRule& own, TErrorRoute route,
                                 std::function<bool()> dialogOpen)
    : View_(view), Own_(own), Route_(std::move(route)), DialogOpen_(std::move(dialogOpen)) {}

void TReportSettling::UserNavigates(const std::string& typed) {
  UserReportDue_ = true;
  UserLoad_ = true;
  Typed_ = typed;
}

void TReportSettling::UserStays() {
  UserReportDue_ = false;
  UserLoad_ = false;
  Typed_.clear();
}

TReportSettling::TVerdict TReportSettling::Navigation(const std::string& address) {
  // The first report after the user's Navigate is theirs.
  const bool user = std::exchange(UserReportDue_, false);
  // Another navigation than the user's: a failure now is not of theirs.
  if (!user) Typed_.clear();
  const char* current = webkit_web_view_get_uri(View_);
  const bool jump = current != nullptr && SameDocument(current, address);
  // A jump to a fragment of megabytes costs the engine tens of them in this
  // process before it is even asked: it is not made, and a page that asks
  // again is stopped.
  if (jump && address.size() > MaxJumpBytes)
    return ++HugeJumps_ > 1 ? TVerdict::RefuseAndStop : TVerdict::Refuse;
  // Fragment jumps faster than a person could: merged into the last.
  if (jump && !Gate_.Offer(address, g_get_monotonic_time() / 1000)) {
    if (!FlushTimer_.Active()) FlushTimer_.Timeout(TReportGate::QuietMs / 2, FlushDue, this);
    return TVerdict::Go;
  }
  Report(address, user);
  return TVerdict::Go;
}

void TReportSettling::LoadStarted(int64_t nowUs) {
  // The page sends the user on by itself as soon as it came: Back would
  // land on it, and it would send them on again.
  if (Arrival_.LeftByItself(nowUs, UserLoad_, !Committed_.empty()) && Events_)
    Events_->PageLeftByItself(Committed_);
  if (Loading_) return;
  Loading_ = true;
  if (Events_) Events_->WebBrowser1DownloadBegin();
}

void TReportSettling::Committed(int64_t nowUs) {
  // Another document: nothing held of the last one is worth reporting.
  Gate_.Reset();
  Committed_ = KeptAddress(webkit_web_view_get_uri(View_));
  HugeJumps_ = 0;
  UserLoad_ = false;
  Typed_.clear();
  Arrival_.Arrived(nowUs);
}

void TReportSettling::Shown() {
  // What is on screen now: the box names it.
  if (!Gate_.Holding() && Events_) Events_->WebBrowser1DocumentComplete(ShownAddress());
}

void TReportSettling::Finished() { Committed_ = KeptAddress(webkit_web_view_get_uri(View_)); }

void TReportSettling::LoadEnded() {
  Loading_ = false;
  if (Events_) Events_->WebBrowser1DownloadComplete();
  Rest();
}

void TReportSettling::AddressChanged() {
  // history.pushState and the like change the address without a report or a
  // load.
  if (!Loading_) ArmSettle();
}

std::string TReportSettling::ShownAddress() const {
  const char* uri = webkit_web_view_get_uri(View_);
  // The user is where the own page stands for: the refused or crashed page.
  if (uri != nullptr && IsOwnPage(uri)) return Own_.StandsFor();
  // The user's navigation shows at once; any other once its page commits.
  if (UserLoad_) return KeptAddress(uri ? uri : "");
  // The engine's own list changes only once a page commits, or for a jump
  // or a pushState within it.
  WebKitBackForwardListItem* item =
      webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(View_));
  const char* shown = item ? webkit_back_forward_list_item_get_uri(item) : nullptr;
  if (shown != nullptr && !IsOwnPage(shown)) return KeptAddress(shown);
  return Committed_.empty() ? KeptAddress(uri ? uri : "") : Committed_;
}

void TReportSettling::Report(const std::string& url, bool user) {
  if (Events_) Events_->WebBrowser1BeforeNavigate2(KeptAddress(url));
  // Anything but the user's own navigation: recorded, and the window names
  // the page on screen again at once.
  if (user)
    ArmSettle();
  else
    Settle();
}

void TReportSettling::ArmSettle() {
  // One timer, pushed on: a flood of reports costs no timer each.
  Clock_.Arm(g_get_monotonic_time());
  if (!SettleTimer_.Active()) SettleTimer_.Timeout(TSettleClock::SettleMs, SettleDue, this);
}

gboolean TReportSettling::SettleDue(gpointer self) noexcept {
  auto* settling = static_cast<TReportSettling*>(self);
  settling->SettleTimer_.Ended();
  Guarded(settling->Route_, [settling] {
    // A load's end settles by itself; an open dialog may still let it go on.
    const guint wait = settling->Clock_.WaitMs(g_get_monotonic_time(), settling->DialogOpen_());
    if (wait > 0)
      settling->SettleTimer_.Timeout(wait, SettleDue, settling);
    else if (!settling->Loading_)
      settling->Rest();
  });
  return G_SOURCE_REMOVE;
}

void TReportSettling::Rest() {
  // The user's navigation is over, or still loading its page.
  if (!Loading_) UserLoad_ = false;
  Settle();
}

void TReportSettling::Settle() {
  SettleTimer_.Remove();
  // A burst still held settles once it has been reported.
  if (Gate_.Holding()) return;
  if (Events_) Events_->WebBrowser1DocumentComplete(ShownAddress());
}

gboolean TReportSettling::FlushDue(gpointer self) noexcept {
  auto* settling = static_cast<TReportSettling*>(self);
  bool again = false;
  Guarded(settling->Route_, [&] {
    if (auto due = settling->Gate_.Due(g_get_monotonic_time() / 1000)) {
      settling->FlushTimer_.Ended();
      settling->Report(*due, false);
      return;
    }
    again = settling->Gate_.Holding();
  });
  if (again) return G_SOURCE_CONTINUE;
  settling->FlushTimer_.Ended();
  return G_SOURCE_REMOVE;
}

}  // namespace yikes
