// Which page shows for a failed load: the engine's, none, the search offer or
// the browser's own page saying why.
#include <gtest/gtest.h>

#include "core/FailedLoad.h"

namespace yikes::test {
namespace {

TEST(FailedLoad, WhichPageShows) {
  using E = TLoadError;
  using P = TFailedLoadPage;
  const struct {
    const char* name;
    // The error alone can decide: for a user's load of example.com, Silent leaves the engine's
    // page, Other brings Failure.
    TLoadError error;
    // Tips CannotOpen when nothing was typed: false gives Untouched, true gives Failure.
    bool userLoad;
    // Empty when nothing was typed. Words lead to SearchWords even with userLoad false, while an
    // address such as example.com gets Failure.
    const char* typed;
    bool own;
    TFailedLoadPage page;
  } cases[] = {
      {"a stop or a download shows nothing", E::Silent, true, "example.com", false, P::Engines},
      {"the page's own mailto: leaves it", E::CannotOpen, false, "", false, P::Untouched},
      {"the user's load that cannot open says so", E::CannotOpen, true, "", false, P::Failure},
      {"typed words that cannot open are searched", E::CannotOpen, false, "погода", false,
       P::SearchWords},
      {"an own address stands for nothing", E::Other, true, "", true, P::Engines},
      {"typed words are searched", E::Other, true, "погода в москве", false, P::SearchWords},
      {"a typed address says why", E::Other, true, "example.com", false, P::Failure},
      {"a page's failed load says why", E::Other, false, "", false, P::Failure},
  };
  // The row's name goes into the message, as several rows expect the same page.
  for (const auto& c : cases)
    EXPECT_EQ(FailedLoadPage(c.error, c.userLoad, c.typed, c.own), c.page) << c.name;
}

}  // namespace
}  // namespace yikes::test
