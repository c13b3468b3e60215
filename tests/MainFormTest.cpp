/*
 * Checks the command tables against each other, then drives a TMainForm whose browser, address
 * box, status line and window are fakes that record what the form asks of them. No engine answers
 * here, so a test plays its part: a key or command makes the form navigate, then the test reports
 * the navigation with WebBrowser1BeforeNavigate2 and the page at rest with
 * WebBrowser1DocumentComplete. The pending flag links these steps, since opening an address raises
 * it and the next report takes it down and lists its address. Order therefore matters within a
 * test, while each test starts from a fresh fixture.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "core/Commands.h"
#include "core/Constants.h"
#include "core/MainForm.h"
#include "core/SendMail.h"
#include "tests/Fakes.h"

namespace yikes::test {
namespace {

using Strings = std::vector<std::string>;

TEST(Commands, EveryRowNamesWhatExists) {
  for (const TNavButtonRow& row : NavButtonRows()) {
    // The two null tests must differ, so a button has an action or a click handler, but not both
    // and not neither.
    EXPECT_NE(row.Action == nullptr, row.Click == nullptr) << row.Name;
    if (row.Action) {
      EXPECT_NE(FindActionRow(row.Action), nullptr) << row.Name;
    }
    // A negative picture index means no picture of the row's own, which is accepted only where
    // there is an action.
    EXPECT_TRUE(row.Picture >= 0 || row.Action) << row.Name;
  }
  for (const TMenuItemRow& row : MenuItemRows()) {
    // Each comparison counts as 0 or 1, so a sum of 1 means exactly one way to handle the item; an
    // item with both an action and a click handler gives 2 and fails.
    EXPECT_EQ((row.Action != nullptr) + (row.Click != nullptr) + (row.CheckClick != nullptr), 1)
        << row.Name;
    if (row.Action) {
      EXPECT_NE(FindActionRow(row.Action), nullptr) << row.Name;
    }
  }
  for (const TLinkButtonRow& row : LinkButtonRows()) {
    const std::string address = row.Address;
    EXPECT_TRUE(address.starts_with("http") && address.find("://") != std::string::npos &&
                address.ends_with("/"))
        << row.Name;
  }
}

TEST(Commands, ButtonsAreFoundByTheirActions) {
  for (const TNavButtonRow& row : NavButtonRows()) {
    if (row.Action) {
      // Compares addresses of rows: the lookup must return this very table entry. Two buttons
      // sharing one action would fail here, as the lookup can return only one of them.
      EXPECT_EQ(NavButtonOf(FindActionRow(row.Action)->Action), &row) << row.Name;
    }
  }
  // The stop button's picture follows the downloads.
  EXPECT_NE(NavButtonOf(&TMainForm::StopAction), nullptr);
  EXPECT_EQ(NavButtonOf(&TMainForm::SendMail1), nullptr);  // a menu item only
  // Opening the View menu is an update occasion.
  int popups = 0;
  for (const TMenuRow& row : MenuRows()) popups += row.Popup == &TMainForm::ViewMenuPopup;
  EXPECT_EQ(popups, 1);
}

TEST(Commands, EveryPictureIsInItsList) {
  // Actions and navigation buttons are held to the upper bound only, because a negative index is
  // allowed for them. Link buttons below must also be at least 0.
  for (const TActionRow& row : ActionRows()) EXPECT_LT(row.Picture, NavPictureCount()) << row.Name;
  for (const TNavButtonRow& row : NavButtonRows()) {
    EXPECT_LT(row.Picture, NavPictureCount()) << row.Name;
  }
  EXPECT_LT(StopImageIdle, NavPictureCount());
  EXPECT_LT(StopImageLoading, NavPictureCount());
  for (const TLinkButtonRow& row : LinkButtonRows()) {
    EXPECT_GE(row.Picture, 0) << row.Name;
    EXPECT_LT(row.Picture, LinkPictureCount()) << row.Name;
  }
}

TEST(MainForm, BuildsItsActionsFromTheCommandTable) {
  FormFixture f;
  for (const TActionRow& row : ActionRows()) {
    // Compares addresses, so the lookup by name has to give the form's own member, the one the
    // table's member pointer selects, and not a copy.
    EXPECT_EQ(&f.form.Action(row.Name), &(f.form.*row.Action)) << row.Name;
    EXPECT_EQ(f.form.Action(row.Name).Enabled(), row.EnabledAtStart) << row.Name;
  }
  EXPECT_THROW(f.form.Action("no-such-action"), std::invalid_argument);
  // Mail to the author goes through its action to the window.
  EXPECT_TRUE(f.form.Action("send-mail").Execute());
  EXPECT_EQ(f.window.mails, Strings{MailUri()});
  // Stop and Refresh run their handlers.
  f.urls.SetText("http://typed/");
  EXPECT_TRUE(f.form.Action("refresh").Execute());
  EXPECT_TRUE(f.form.Action("stop").Execute());
  // A single entry shows that refresh navigated to the text of the box and that stop added no
  // navigation.
  EXPECT_EQ(f.browser.navigations, Strings{"http://typed/"});
  EXPECT_EQ(f.browser.stops, 1);
}

TEST(MainForm, StartPageIsPostedAndOpenedOnlyWhenDelivered) {
  FormFixture f;
  EXPECT_EQ(f.window.posted, std::vector<unsigned>{WM_STARTPAGE});
  EXPECT_TRUE(f.browser.navigations.empty());
  f.form.Dispatch(WM_STARTPAGE);
  EXPECT_EQ(f.browser.navigations, Strings{StartPageAddress});
  // Delivery has asked for the page but no report has come back, so the flag is still up.
  EXPECT_TRUE(f.form.PendingUrlsUpdate());
}

TEST(MainForm, AFirstAddressFromOutsideOpensInPlaceOfTheStartPageAsTyped) {
  FormFixture f;
  f.form.SetFirstAddress("example.org");
  // Setting the address only stores it; navigation waits for the posted message.
  EXPECT_TRUE(f.browser.navigations.empty());
  f.form.Dispatch(WM_STARTPAGE);
  // Unaltered: the browser fixes it up as one typed into the box.
  EXPECT_EQ(f.browser.navigations, Strings{"example.org"});
  f.form.WebBrowser1BeforeNavigate2("http://example.org/");
  // The start message raised the flag, so this first report is listed under the address the
  // browser gave, not under the text "example.org".
  EXPECT_EQ(f.urls.list, Strings{"http://example.org/"});
  EXPECT_EQ(f.form.History().VisitList(), Strings{"http://example.org/"});
}

TEST(MainForm, TypedAddressIsRecordedListedAndShown) {
  FormFixture f;
  f.Open("http://a/");
  EXPECT_EQ(f.browser.navigations, Strings{"http://a/"});
  // The flag is already down because Open both enters the address and reports it.
  EXPECT_FALSE(f.form.PendingUrlsUpdate());
  EXPECT_EQ(f.urls.list, Strings{"http://a/"});
  EXPECT_EQ(f.urls.text, "http://a/");
  EXPECT_EQ(f.status.text, "http://a/");
  EXPECT_EQ(f.form.History().VisitList(), Strings{"http://a/"});
}

TEST(MainForm, NonAsciiAddressTravelsUnchanged) {
  // No 8-bit code page in between: every character survives both ways.
  FormFixture f;
  const std::string address = "http://пример.рф/путь?q=日本語&e=€";
  f.Open(address);
  EXPECT_EQ(f.browser.navigations, Strings{address});
  EXPECT_EQ(f.urls.text, address);
  EXPECT_EQ(f.status.text, address);
  EXPECT_EQ(f.urls.list, Strings{address});
  EXPECT_EQ(f.form.History().VisitList(), Strings{address});
}

TEST(MainForm, EnterInAnEmptyBoxNavigatesToTheEmptyText) {
  FormFixture f;
  // Shift does not keep Enter from navigating, while the Left key that follows does nothing. An
  // empty text is still passed on, so the list holds one empty string instead of being empty.
  f.form.URLsKeyDown(VK_RETURN, ssShift);
  f.form.URLsKeyDown(VK_LEFT, 0);
  EXPECT_EQ(f.browser.navigations, Strings{""});
}

TEST(MainForm, LinkInThePageIsRecordedButNotListed) {
  FormFixture f;
  f.Open("http://a/");
  // Nothing was opened from the box since the last report, so the flag is down: history, box and
  // status take the address, and the list stays as it was.
  f.form.WebBrowser1BeforeNavigate2("http://a/link");
  EXPECT_EQ(f.urls.list, Strings{"http://a/"});
  EXPECT_EQ(f.urls.text, "http://a/link");
  EXPECT_EQ(f.status.text, "http://a/link");
  EXPECT_EQ(f.form.History().VisitList(), (Strings{"http://a/", "http://a/link"}));
}

TEST(MainForm, UnreportedNavigationLeavesTheFlagForTheNextReport) {
  FormFixture f;
  f.urls.SetText("not reported");
  f.form.URLsKeyDown(VK_RETURN, 0);
  // The flag is not tied to an address. Whichever report comes first uses it up, here one for a
  // page other than the one typed.
  f.form.WebBrowser1BeforeNavigate2("http://clicked/");
  EXPECT_EQ(f.urls.list, Strings{"http://clicked/"});
  EXPECT_FALSE(f.form.PendingUrlsUpdate());
}

TEST(MainForm, KnownAddressInOtherCaseMovesToTopKeepingItsCase) {
  FormFixture f;
  f.Open("http://a/");
  f.Open("http://b/");
  f.Open("HTTP://A/");
  EXPECT_EQ(f.urls.list, (Strings{"http://a/", "http://b/"}));
  EXPECT_EQ(f.form.URLsItems().begin()->Text, "http://a/");
  EXPECT_EQ(f.urls.text, "HTTP://A/");
}

TEST(MainForm, PageAndFramesEachOverwriteTheTextLastWins) {
  FormFixture f;
  f.urls.SetText("http://p/");
  f.form.URLsKeyDown(VK_RETURN, 0);
  for (const char* u : {"http://p/", "http://p/f1", "http://p/f2"})
    f.form.WebBrowser1BeforeNavigate2(u);
  // The page's report uses up the flag, so the two frame reports after it are not listed.
  EXPECT_EQ(f.urls.list, Strings{"http://p/"});
  EXPECT_EQ(f.urls.text, "http://p/f2");
  EXPECT_EQ(f.status.text, "http://p/f2");
  // Positions count from 0, so three recorded reports end at 2. The completion below adds no visit
  // and leaves the position alone.
  EXPECT_EQ(f.form.History().VisitPos(), 2);
  // Once the page is at rest, both name the page on screen again.
  f.form.WebBrowser1DocumentComplete("http://p/");
  EXPECT_EQ(f.urls.text, "http://p/");
  EXPECT_EQ(f.status.text, "http://p/");
  EXPECT_EQ(f.form.History().VisitPos(), 2);
}

TEST(MainForm, AtRestTheBoxNamesThePageOnScreen) {
  // A navigation that came to nothing (no content, stopped, a download,
  // kept by a leave-page prompt): the page on screen is still the old one.
  FormFixture f;
  f.Open("http://a/");
  f.form.WebBrowser1DocumentComplete("http://a/");
  // The box first follows the report, before it is known whether a page will come of it.
  f.form.WebBrowser1BeforeNavigate2("http://a/nothing");
  EXPECT_EQ(f.urls.text, "http://a/nothing");
  f.form.WebBrowser1DocumentComplete("http://a/");
  EXPECT_EQ(f.urls.text, "http://a/");
  EXPECT_EQ(f.status.text, "http://a/");
  EXPECT_EQ(f.form.PageAddress(), "http://a/");
  // The browser's own page (no address of its own) stands for the last report.
  f.form.WebBrowser1BeforeNavigate2("https://refused/");
  // An empty address cannot be shown as the page's own, so box and status keep the last reported
  // one.
  f.form.WebBrowser1DocumentComplete("");
  EXPECT_EQ(f.urls.text, "https://refused/");
  EXPECT_EQ(f.status.text, "https://refused/");
  // Every report still went to the history.
  EXPECT_EQ(f.form.History().VisitList(),
            (Strings{"http://a/", "http://a/nothing", "https://refused/"}));
}

TEST(MainForm, ReportsNeverOverwriteWhatTheUserTypes) {
  FormFixture f;
  f.Open("http://a/");
  f.urls.text = "http://typ";
  // Text and editing flag are set directly to stand for a user halfway through typing. While the
  // flag is up, neither kind of report may write to the box.
  f.urls.editing = true;
  // A page reloading itself meanwhile: recorded and shown in the status only.
  f.form.WebBrowser1BeforeNavigate2("http://a/");
  f.form.WebBrowser1DocumentComplete("http://a/");
  EXPECT_EQ(f.urls.text, "http://typ");
  EXPECT_EQ(f.status.text, "http://a/");
  // Escape puts back the page on screen and ends the edit.
  f.form.URLsKeyDown(VK_ESCAPE, 0);
  EXPECT_EQ(f.urls.text, "http://a/");
  EXPECT_FALSE(f.urls.editing);
  // Enter ends the edit too: the next report shows.
  f.urls.text = "http://b/";
  f.urls.editing = true;
  // Enter has to end the edit before the report arrives, or the box would go on refusing the
  // address of the page being opened.
  f.form.URLsKeyDown(VK_RETURN, 0);
  EXPECT_FALSE(f.urls.editing);
  EXPECT_EQ(f.browser.navigations.back(), "http://b/");
  f.form.WebBrowser1BeforeNavigate2("http://b/");
  EXPECT_EQ(f.urls.text, "http://b/");
  // Escape without an edit changes nothing.
  f.urls.text = "http://b/";
  f.form.URLsKeyDown(VK_ESCAPE, 0);
  EXPECT_EQ(f.urls.text, "http://b/");
}

TEST(MainForm, RefreshOpensWhatTheBoxHoldsNow) {
  FormFixture f;
  f.Open("http://a/");
  f.urls.SetText("typed");
  f.form.RefreshAction.Execute();
  EXPECT_EQ(f.browser.navigations.back(), "typed");
}

TEST(MainForm, BackAndForwardOpenTheirTargetsAsNavigations) {
  FormFixture f;
  f.Open("http://a/");
  f.Open("http://b/");
  EXPECT_TRUE(f.form.BackAction.Execute());
  EXPECT_EQ(f.browser.navigations.back(), "http://a/");
  f.form.WebBrowser1BeforeNavigate2("http://a/");
  // Going back moved within the history instead of adding to it; a new third visit would have put
  // the position at 2.
  EXPECT_EQ(f.form.History().VisitPos(), 0);
  // Executing runs the action's update first. At position 0 that update disables Back, so Execute
  // returns false and navigates nowhere.
  EXPECT_FALSE(f.form.BackAction.Execute());  // updated first, then refused
  EXPECT_TRUE(f.form.ForwardAction.Execute());
  EXPECT_EQ(f.browser.navigations.back(), "http://b/");
}

TEST(MainForm, LinkButtonWithEmptyHintDoesNothing) {
  FormFixture f;
  f.form.LinksClick("");
  EXPECT_TRUE(f.browser.navigations.empty());
  // The address goes through the box, which is why it shows there before any report.
  f.form.LinksClick("https://portal/");
  EXPECT_EQ(f.urls.text, "https://portal/");
  EXPECT_EQ(f.browser.navigations, Strings{"https://portal/"});
}

TEST(MainForm, StopPicturesFollowDownloadsAndStopAlwaysCallsTheEngine) {
  FormFixture f;
  f.form.WebBrowser1DownloadBegin();
  EXPECT_EQ(f.window.stopImage, StopImageLoading);
  f.form.WebBrowser1DownloadComplete();
  EXPECT_EQ(f.window.stopImage, StopImageIdle);
  EXPECT_TRUE(f.form.StopAction.Execute());
  EXPECT_EQ(f.browser.stops, 1);
}

TEST(MainForm, EngineFailurePropagatesAndLeavesTheFlagSet) {
  FormFixture f;
  f.browser.fail = true;
  f.urls.SetText("x");
  EXPECT_THROW(f.form.OpenAddress(), std::runtime_error);
  // The flag goes up before the engine is called, so the exception leaves it raised.
  EXPECT_TRUE(f.form.PendingUrlsUpdate());
  EXPECT_THROW(f.form.StopClick(), std::runtime_error);
}

// The defaults describe a key without modifiers, both buttons enabled and no navigation, so a case
// names only what differs.
struct KeyCase {
  const char* name = "";
  unsigned key = 0, shift = 0;
  bool backEnabled = true, forwardEnabled = true;
  const char* expected = "";  // navigation made, or "" for none
  // GoogleTest finds this by argument lookup and prints the case's name in a failure message
  // instead of its raw bytes.
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class FormKeyDownTable : public testing::TestWithParam<KeyCase> {};

TEST_P(FormKeyDownTable, PressesTheEnabledButton) {
  const KeyCase& c = GetParam();
  FormFixture f;
  f.Open("http://a/");
  f.Open("http://b/");
  f.Open("http://c/");
  f.form.WebBrowser1BeforeNavigate2("http://b/");  // in the middle
  f.browser.navigations.clear();
  f.form.BackAction.SetEnabled(c.backEnabled);
  f.form.ForwardAction.SetEnabled(c.forwardEnabled);
  f.form.FormKeyDown(c.key, c.shift);
  // Calling back() on an empty vector is undefined, so no navigation is turned into "" first,
  // matching the default of expected.
  EXPECT_EQ(f.browser.navigations.empty() ? "" : f.browser.navigations.back(),
            std::string(c.expected));
}

// Besides the two plain cases, these pin that Alt must be the only modifier: adding Ctrl or Shift
// stops the key from navigating. The generator's names become parts of test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormKeyDownTable,
    testing::Values(
        KeyCase{.name = "AltLeft", .key = VK_LEFT, .shift = ssAlt, .expected = "http://a/"},
        KeyCase{.name = "AltRight", .key = VK_RIGHT, .shift = ssAlt, .expected = "http://c/"},
        KeyCase{
            .name = "AltLeftBackDisabled", .key = VK_LEFT, .shift = ssAlt, .backEnabled = false},
        KeyCase{.name = "AltRightForwardDisabledFallsThrough",
                .key = VK_RIGHT,
                .shift = ssAlt,
                .forwardEnabled = false},
        KeyCase{.name = "CtrlAltLeft", .key = VK_LEFT, .shift = ssAlt | ssCtrl},
        KeyCase{.name = "ShiftAltRight", .key = VK_RIGHT, .shift = ssAlt | ssShift},
        KeyCase{.name = "PlainLeft", .key = VK_LEFT},
        KeyCase{.name = "AltEnter", .key = VK_RETURN, .shift = ssAlt}),
    [](const auto& info) { return info.param.name; });

TEST(MainForm, IdleUpdatesOnlyThroughShowingButtonsOfAnEnabledWindow) {
  FormFixture f;
  EXPECT_TRUE(f.form.BackAction.Enabled());  // until the first idle update
  EXPECT_FALSE(f.form.ForwardAction.Enabled());
  f.form.ApplicationIdle();
  // With no history there is nothing to go back to, and the first idle update finds that out.
  EXPECT_FALSE(f.form.BackAction.Enabled());

  f.Open("http://a/");
  f.Open("http://b/");
  FakeCheckItem toolbar;
  f.form.Toolbar3Click(toolbar);
  EXPECT_FALSE(toolbar.checked);
  EXPECT_FALSE(f.window.coolBar);
  f.form.ApplicationIdle();
  // Two visits make Back possible, but it still has the state left by the first idle call, which
  // shows that this one updated nothing.
  EXPECT_FALSE(f.form.BackAction.Enabled());  // bands hidden: no idle update
  f.form.ViewMenuPopup();
  EXPECT_TRUE(f.form.BackAction.Enabled());  // the menu opening updates

  f.form.Toolbar3Click(toolbar);
  EXPECT_TRUE(f.window.coolBar);
  EXPECT_EQ(f.urls.text, "http://b/");
}

TEST(MainForm, EachOccasionRunsEveryUpdateOfTheTableOnce) {
  FormFixture f;
  std::map<std::string, int> runs, expected;
  for (const TActionRow& row : ActionRows()) {
    TAction& action = f.form.*row.Action;
    // Replaces the real handler with a counter, so enabled states no longer change here. The name
    // is captured by value for each action, while all the handlers share one map.
    action.OnUpdate = [&runs, name = row.Name] { ++runs[name]; };
    if (row.Update) expected[row.Name] = 1;
  }
  f.form.ApplicationIdle();
  // Map equality compares keys as well as counts: an update run twice fails, and so does one run
  // for an action whose row has no update.
  EXPECT_EQ(runs, expected);
  runs.clear();
  f.form.ViewMenuPopup();
  EXPECT_EQ(runs, expected);
}

TEST(MainForm, ModalAboutDialogStopsIdleUpdates) {
  struct Dialog : IAboutDialog {
    TMainForm* form = nullptr;
    int ShowModal() override {
      // Idle time comes while the dialog is up and the form's window is disabled. Had the update
      // run, the empty history would have disabled Back.
      form->ApplicationIdle();
      return 1;
    }
  } dialog;
  FormFixture f;
  dialog.form = &f.form;
  f.form.SetAboutDialog(&dialog);
  f.form.About1Click();
  EXPECT_TRUE(f.form.BackAction.Enabled());
  // The window must be enabled again once the dialog returns, or idle updates would stay off.
  EXPECT_TRUE(f.form.WindowEnabled());
}

TEST(MainForm, MenuSwitchesAndExit) {
  FormFixture f;
  FakeCheckItem status;
  f.form.Statusbar2Click(status);
  EXPECT_FALSE(f.window.statusBar);
  // The same click handler switches both ways, so a second click brings the bar back.
  f.form.Statusbar2Click(status);
  EXPECT_TRUE(f.window.statusBar);
  f.form.ToolButton2Click();
  EXPECT_TRUE(f.window.closed);
  EXPECT_FALSE(f.window.quit);
  // Cleared so that the check after Exit1Click can tell quitting from closing.
  f.window.closed = false;
  // Выход ends the program, not only this window.
  f.form.Exit1Click();
  EXPECT_TRUE(f.window.quit);
  EXPECT_FALSE(f.window.closed);
  EXPECT_TRUE(f.form.Action("new-window").Execute());
  EXPECT_EQ(f.window.newWindows, 1);
}

}  // namespace
}  // namespace yikes::test
