// A download is the user's when their action is behind it, whatever the time.
#include <gtest/gtest.h>

#include "core/DownloadGrants.h"

namespace yikes::test {
namespace {

// One step of a story: what happens, and for a download whether it is the
// user's.
struct Step {
  // Play reads only the fields its kind needs: the address for Leave, Nav, Shown and Take, the
  // three flags for Nav, and `expect` for Take.
  enum Kind { Act, Leave, Nav, Shown, Commit, Take } kind;
  std::string address = "";
  // The builders below fill these by position, so a new field in between or a changed order would
  // shift their meaning without an error.
  bool gesture = false, typed = false, redirect = false;
  bool expect = false;  // Take only
};

Step Act() { return {Step::Act}; }
// The default address matches no other step of the stories, so a plain Leave() says only that the
// user went somewhere else.
Step Leave(std::string a = "/elsewhere") { return {Step::Leave, std::move(a)}; }
Step Commit() { return {Step::Commit}; }
Step Shown(std::string a) { return {Step::Shown, std::move(a)}; }
// This is the navigation alone. The user's action behind it is a separate step, so the stories put
// Act() before it.
Step Click(std::string a) { return {Step::Nav, std::move(a), true}; }
Step Typed(std::string a) { return {Step::Nav, std::move(a), false, true}; }
Step PageNav(std::string a) { return {Step::Nav, std::move(a)}; }
Step Redirect(std::string a, bool gesture) {
  return {Step::Nav, std::move(a), gesture, false, true};
}
Step Take(std::string a, bool expect) {
  return {Step::Take, std::move(a), false, false, false, expect};
}

// The grants come by reference and keep their state from step to step. A Take may use up what
// earlier steps granted, so asking for the same address twice can rightly expect two different
// answers.
void Play(TDownloadGrants& g, const std::vector<Step>& steps) {
  int n = 0;
  for (const Step& s : steps) {
    // Counted before the step runs, so the first step is reported as step 1.
    ++n;
    switch (s.kind) {
      case Step::Act:
        g.UserAction();
        break;
      case Step::Leave:
        g.UserNavigates(s.address);
        break;
      case Step::Nav:
        g.Navigation(s.address, s.gesture, s.typed, s.redirect);
        break;
      case Step::Shown:
        g.PageShown(s.address);
        break;
      case Step::Commit:
        g.PageCommitted();
        break;
      case Step::Take:
        EXPECT_EQ(g.Take(s.address), s.expect) << "step " << n << " " << s.address;
        break;
    }
  }
}

// The table shows two kinds of grant: one for the address of a typed or clicked navigation, kept
// through its redirects, and one for an unspent click, which covers an address nobody navigated
// to, such as a blob. One action gives one file: after Act, Click("/f") and Take("/f"), a blob
// gets nothing.
TEST(DownloadGrants, TheUsersActionIsBehindItOrItIsNot) {
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"nothing asked", {Take("/f", false)}},
      {"a clicked link, however slow, once",
       {Act(), Click("/f"), Take("/f", true), Take("/f", false)}},
      {"a typed address, however slow", {Typed("/f"), Take("/f", true), Take("/f", false)}},
      {"a typed address that redirects", {Typed("/r"), Redirect("/f", false), Take("/f", true)}},
      {"the window's address, though the engine's decision was not seen as typed",
       {Leave("/r"), PageNav("/r"), Redirect("/f", false), Take("/f", true)}},
      {"a clicked link that redirects",
       {Act(), Click("/r"), Redirect("/f", true), Take("/f", true)}},
      {"the page redirects its own navigation after the user's",
       {Typed("/p"), PageNav("/x"), Redirect("/f", false), Take("/f", false)}},
      {"the page redirects its own navigation",
       {PageNav("/r"), Redirect("/f", false), Take("/f", false)}},
      {"a typed address that turned out a page",
       {Typed("/p"), Shown("/p"), Commit(), Take("/p", false)}},
      {"the fragment does not matter", {Typed("/f#part"), Take("/f", true)}},
      {"a file the page builds after the click, later",
       {Act(), Take("blob:/x", true), Take("blob:/y", false)}},
      {"the click that got its file has no second one",
       {Act(), Click("/f"), Take("/f", true), Take("blob:/x", false)}},
      {"a second click, a second file", {Act(), Take("a", true), Act(), Take("b", true)}},
      {"clicks do not add up", {Act(), Act(), Take("a", true), Take("b", false)}},
      {"gone with the page", {Act(), Commit(), Take("blob:/x", false)}},
      {"gone when the user goes elsewhere",
       {Act(), Leave(), Typed("/p"), Take("/page-file", false)}},
      {"the page's own file while the typed address loads",
       {Act(), Leave(), Typed("/slow"), Take("/own", false), Take("/slow", true)}},
      {"a page's own navigation", {PageNav("/f"), Take("/f", false)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each story starts with fresh grants, so nothing left unspent in one can pay for a download
    // in the next.
    TDownloadGrants g;
    Play(g, c.steps);
  }
}

TEST(DownloadGrants, PendingNavigationsAreBoundedOldestFirst) {
  TDownloadGrants g;
  // The bound is inclusive, so MaxPending + 1 typed addresses go in. That is one too many, and
  // "0", the oldest, is the one to drop out.
  for (size_t i = 0; i <= TDownloadGrants::MaxPending; ++i)
    g.Navigation(std::to_string(i), false, true, false);
  EXPECT_FALSE(g.Take("0"));
  EXPECT_TRUE(g.Take("1"));
  EXPECT_TRUE(g.Take(std::to_string(TDownloadGrants::MaxPending)));
}

TEST(DownloadGrants, AWindowTheClickOpenedTakesItsGrants) {
  TDownloadGrants opener;
  opener.UserAction();
  opener.Navigation("/f", true, false, false);
  // The opener had both a click and a clicked address. The two checks below show that the address
  // moved along and that the click did not stay behind as a second grant.
  TDownloadGrants window = opener.HandOver();
  EXPECT_TRUE(window.Take("/f")) << "the clicked link's file, in its window";
  EXPECT_FALSE(opener.Take("blob:/y")) << "the click went with the window";

  // The same without a navigation: only the click is there to hand over, and it still covers a
  // file whose address was not known before.
  TDownloadGrants page;
  page.UserAction();
  TDownloadGrants other = page.HandOver();
  EXPECT_TRUE(other.Take("blob:/x")) << "the unspent click";
}

}  // namespace
}  // namespace yikes::test
