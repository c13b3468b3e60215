// A page's script dialogs: offered a block when they come fast, refused once
// the user blocked them or left the page.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>

#include "core/DialogGate.h"

namespace yikes::test {
namespace {

using V = TDialogGate::TVerdict;

enum class Op { Ask, AskLeave, Block, Navigate, NavigateOpen, Stay, Stop, StopOpen, Commit };

struct Step {
  Op op;
  int64_t atMs = 0;
  std::optional<V> verdict = std::nullopt;     // for Ask
  std::optional<bool> trapped = std::nullopt;  // for Navigate
};

void RunTimeline(std::span<const Step> steps) {
  TDialogGate gate;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i);
    const Step& s = steps[i];
    const int64_t us = s.atMs * 1000;
    switch (s.op) {
      case Op::Ask:
      case Op::AskLeave:
        EXPECT_EQ(gate.Ask(us, s.op == Op::AskLeave), s.verdict);
        break;
      case Op::Stay:
        gate.UserStays();
        break;
      case Op::Block:
        gate.Block();
        break;
      case Op::Navigate:
      case Op::NavigateOpen:
        EXPECT_EQ(gate.UserNavigates(s.op == Op::NavigateOpen, us), s.trapped);
        break;
      case Op::Stop:
      case Op::StopOpen:
        gate.UserStops(s.op == Op::StopOpen, us);
        break;
      case Op::Commit:
        gate.PageCommitted();
        break;
    }
  }
}

TEST(DialogGate, AnAlertLoopIsOfferedABlockAndRefusedUntilTheUserNavigates) {
  const Step steps[] = {
      {.op = Op::Ask, .atMs = 0, .verdict = V::Show},
      {.op = Op::Ask, .atMs = 4999, .verdict = V::ShowOfferingBlock},
      {.op = Op::Ask, .atMs = 9999, .verdict = V::Show},  // five quiet seconds
      {.op = Op::Ask, .atMs = 10000, .verdict = V::ShowOfferingBlock},
      {.op = Op::Block},
      {.op = Op::Ask, .atMs = 10001, .verdict = V::Refuse},
      {.op = Op::Ask, .atMs = 60000, .verdict = V::Refuse},
      // The page reloads itself: the block stays.
      {.op = Op::Commit},
      {.op = Op::Ask, .atMs = 61000, .verdict = V::Refuse},
      {.op = Op::Navigate, .atMs = 61500, .trapped = true},
      // Leaving: a leave-page prompt lets the user go, until the next page.
      {.op = Op::Ask, .atMs = 61600, .verdict = V::RefuseLetGo},
      {.op = Op::Commit},
      // The block went with the navigation.
      {.op = Op::Ask, .atMs = 62000, .verdict = V::Show},
  };
  RunTimeline(steps);
}

TEST(DialogGate, NavigatingIsTrappedByAnOpenDialogOrARecentAsk) {
  const Step steps[] = {
      // Nothing asked yet.
      {.op = Op::Navigate, .atMs = 0, .trapped = false},
      {.op = Op::Commit},
      {.op = Op::NavigateOpen, .atMs = 1, .trapped = true},
      {.op = Op::Commit},
      {.op = Op::Ask, .atMs = 10000, .verdict = V::Show},
      {.op = Op::Navigate, .atMs = 10999, .trapped = true},
      // Still asking while the user leaves: that is activity too.
      {.op = Op::Ask, .atMs = 11000, .verdict = V::RefuseLetGo},
      {.op = Op::Navigate, .atMs = 11999, .trapped = true},
      {.op = Op::Navigate, .atMs = 12000, .trapped = false},  // a quiet second
      // The next page's first dialog is no repeat of the last page's.
      {.op = Op::Commit},
      {.op = Op::Ask, .atMs = 12500, .verdict = V::Show},
      // Open dialogs answered for the user count as activity.
      {.op = Op::NavigateOpen, .atMs = 20000, .trapped = true},
      {.op = Op::Navigate, .atMs = 20500, .trapped = true},
      // A new page forgets the last page's asking.
      {.op = Op::Ask, .atMs = 30000, .verdict = V::RefuseLetGo},
      {.op = Op::Commit},
      {.op = Op::Navigate, .atMs = 30001, .trapped = false},
  };
  RunTimeline(steps);
}

TEST(DialogGate, StoppingRefusesThePageUntilTheNextPage) {
  const Step steps[] = {
      {.op = Op::Ask, .atMs = 0, .verdict = V::Show},
      {.op = Op::Block},
      // Stopped away: refused as leaving, over the block.
      {.op = Op::Stop, .atMs = 5000},
      {.op = Op::Ask, .atMs = 5001, .verdict = V::RefuseLetGo},
      {.op = Op::Commit},
      {.op = Op::Ask, .atMs = 6000, .verdict = V::Refuse},  // still blocked
      {.op = Op::Navigate, .atMs = 6500, .trapped = true},
      {.op = Op::Commit},
      {.op = Op::Ask, .atMs = 10000, .verdict = V::Show},
      // Stopping with nothing open is no activity; with a dialog open it is.
      {.op = Op::Stop, .atMs = 20000},
      {.op = Op::Navigate, .atMs = 20001, .trapped = false},
      {.op = Op::Commit},
      {.op = Op::Ask, .atMs = 30000, .verdict = V::Show},
      {.op = Op::StopOpen, .atMs = 40000},
      {.op = Op::Navigate, .atMs = 40999, .trapped = true},
  };
  RunTimeline(steps);
}

TEST(DialogGate, LeavingAsksTheUserOnceUnlessThePageMayLoopOrIsBlocked) {
  const Step steps[] = {
      // The page's own navigations ask as any dialog does.
      {.op = Op::AskLeave, .atMs = 0, .verdict = V::Show},
      {.op = Op::AskLeave, .atMs = 100, .verdict = V::ShowOfferingBlock},
      // The user leaves: the question is theirs, offering no block, and
      // asking it is no sign of a loop.
      {.op = Op::Navigate, .atMs = 10000, .trapped = false},
      {.op = Op::AskLeave, .atMs = 10001, .verdict = V::Show},
      {.op = Op::Stay},
      {.op = Op::Navigate, .atMs = 10500, .trapped = false},
      // Once: asked again, and for anything else, the user goes on.
      {.op = Op::AskLeave, .atMs = 10501, .verdict = V::Show},
      {.op = Op::AskLeave, .atMs = 10502, .verdict = V::RefuseLetGo},
      {.op = Op::Ask, .atMs = 10503, .verdict = V::RefuseLetGo},
      // Staying: the page's dialogs show as before.
      {.op = Op::Stay},
      {.op = Op::Ask, .atMs = 20000, .verdict = V::Show},
      // Asked a moment ago: it may be looping, and lets the user go unasked.
      {.op = Op::Navigate, .atMs = 20500, .trapped = true},
      {.op = Op::AskLeave, .atMs = 20501, .verdict = V::RefuseLetGo},
      {.op = Op::Commit},
      // Blocked by the user: let go unasked.
      {.op = Op::Block},
      {.op = Op::Navigate, .atMs = 30000, .trapped = false},
      {.op = Op::AskLeave, .atMs = 30001, .verdict = V::RefuseLetGo},
      {.op = Op::Commit},
      // Stopping takes the question back; a new page has none pending.
      {.op = Op::Navigate, .atMs = 40000, .trapped = false},
      {.op = Op::Stop, .atMs = 40001},
      {.op = Op::AskLeave, .atMs = 40002, .verdict = V::RefuseLetGo},
      {.op = Op::Commit},
      {.op = Op::Navigate, .atMs = 50000, .trapped = false},
      {.op = Op::Commit},
      {.op = Op::AskLeave, .atMs = 60000, .verdict = V::Show},
  };
  RunTimeline(steps);
}

}  // namespace
}  // namespace yikes::test
