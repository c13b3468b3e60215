#pragma once
// What the window is told of the page's navigations, and when it rests. At
// rest the window names the page the main frame has committed: a navigation
// the user started shows its address at once, any other only once it is on
// screen; an own page shows as the address it stands for. Fragment jumps
// faster than a person could are merged (core/ReportGate), and one to an
// address of megabytes is not made; a page that asks for another is to be
// stopped. A page that sends the user on by itself as soon as it came is
// passed over (core/PageRest).
//
// In:    the user's navigations, actions and stays; the main frame's
//        navigations decided, loads begun, committed and ended; address
//        changes without a load.
// State: the user's navigation (its report due, its load showing, what was
//        typed for it); the page committed and when it came; the load under
//        way; the jumps held and the settle and flush timers.
// Out:   IBrowserEvents: BeforeNavigate2, DownloadBegin and Complete,
//        DocumentComplete, PageLeftByItself; the address shown.
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <utility>

#include "browser/OwnPageRule.h"
#include "core/PageRest.h"
#include "core/ReportGate.h"
#include "core/Views.h"
#include "support/ErrorRoute.h"
#include "support/SourceId.h"

namespace yikes {

class TReportSettling {
 public:
  // No fragment jump to an address longer than this is made.
  static constexpr size_t MaxJumpBytes = 64 * 1024;

  // `dialogOpen` tells whether a script dialog of the page is open; timer
  // errors go to `route`.
  TReportSettling(WebKitWebView* view, const TOwnPageRule& own, TErrorRoute route,
                  std::function<bool()> dialogOpen);
  TReportSettling(const TReportSettling&) = delete;
  TReportSettling& operator=(const TReportSettling&) = delete;

  // Where the reports go; none until set. Not owned.
  void SetEvents(IBrowserEvents* events) { Events_ = events; }

  // The user navigates, having typed `typed`: the next navigation reported
  // is theirs, shown at once.
  void UserNavigates(const std::string& typed);
  // The user's navigation, reported already, is made again: it shows, as
  // it did.
  void UserLoadsAgain() { UserLoad_ = true; }
  // The user stayed on the page rather than go where they asked.
  void UserStays();
  void UserAction() { Arrival_.UserAction(); }
  // The user's navigation's report is still due.
  bool UserReportDue() const { return UserReportDue_; }
  // The user's navigation shows, until its page commits or its load ends.
  bool UserLoad() const { return UserLoad_; }
  // What the user's navigation was asked for, if it has not been decided
  // away; forgotten once taken.
  std::string TakeTyped() { return std::exchange(Typed_, {}); }

  enum class TVerdict { Go, Refuse, RefuseAndStop };
  // A navigation of the main frame to `address` decided, no redirect and no
  // own address.
  TVerdict Navigation(const std::string& address);

  // A load of a page (not an own one) began at `nowUs`.
  void LoadStarted(int64_t nowUs);
  // Another document (not an own page) is on screen since `nowUs`.
  void Committed(int64_t nowUs);
  // A document is on screen, an own page's or another: the window names it
  // unless a jump is held.
  void Shown();
  // The load of a page (not an own one) finished.
  void Finished();
  bool Loading() const { return Loading_; }
  // The load under way ends: the window is told, and the page rests.
  void LoadEnded();
  // The address changed without a report or a load (history.pushState).
  void AddressChanged();
  // A jump is held back: whatever else is reported waits for it.
  bool Holding() const { return Gate_.Holding(); }

  // `user`: the report of the user's own navigation, shown at once.
  void Report(const std::string& url, bool user);
  // The window names the page on screen now.
  void Settle();

  // The main frame's page on screen, as kept.
  const std::string& Committed() const { return Committed_; }
  // The address on screen, an own page's as the one it stands for.
  std::string ShownAddress() const;

 private:
  static gboolean SettleDue(gpointer self) noexcept;
  static gboolean FlushDue(gpointer self) noexcept;
  // The page comes to rest a little after the last report, unless it loads.
  void ArmSettle();
  // Settles at the end of a load or of the quiet after a report.
  void Rest();

  WebKitWebView* View_;
  const TOwnPageRule& Own_;
  TErrorRoute Route_;
  std::function<bool()> DialogOpen_;
  IBrowserEvents* Events_ = nullptr;
  bool Loading_ = false;  // between a reported begin and its complete
  std::string Committed_;
  // The next report is of the user's navigation, which shows until its page
  // commits or its load ends.
  bool UserReportDue_ = false;
  bool UserLoad_ = false;
  // What the user's navigation was asked for, as given, until another
  // navigation is decided or a page commits.
  std::string Typed_;
  TArrival Arrival_;
  // Fragment jumps of the page on screen refused for their length.
  int HugeJumps_ = 0;
  TReportGate Gate_;
  TSourceId FlushTimer_;
  TSourceId SettleTimer_;
  TSettleClock Clock_;
};

}  // namespace yikes
