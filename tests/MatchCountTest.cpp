// The find bar's «3 из 12»: the place among the matches is counted from the
// moves, since the engine tells only the total.
#include <gtest/gtest.h>

#include <string>

#include "core/MatchCount.h"

namespace yikes::test {
namespace {

// Plays a script on a fresh count and returns the text after it:
// s start, n next, p previous, c<N> counted N, f not found, x clear.
std::string Play(const std::string& script) {
  TMatchCount count;
  for (size_t i = 0; i < script.size(); ++i) {
    switch (script[i]) {
      case 's':
        count.Start();
        break;
      case 'n':
        count.Next();
        break;
      case 'p':
        count.Previous();
        break;
      case 'f':
        count.NotFound();
        break;
      case 'x':
        count.Clear();
        break;
      case 'c': {
        size_t used = 0;
        count.Counted(static_cast<unsigned>(std::stoul(script.substr(i + 1), &used)));
        i += used;
        break;
      }
    }
  }
  return count.Text();
}

TEST(MatchCount, Table) {
  const struct {
    const char *script, *text;
  } cases[] = {
      {"", ""},
      {"s", ""},  // the total is not known yet
      {"sc3", "1 из 3"},
      {"sc3n", "2 из 3"},
      {"sc3np", "1 из 3"},
      {"sc3nnn", "1 из 3"},  // round past the last
      {"sc3p", "3 из 3"},    // round before the first
      {"sc3pppppp", "1 из 3"},
      {"sc12nn", "3 из 12"},
      {"snnc3", "3 из 3"},  // moves before the count
      {"spc3", "3 из 3"},
      {"snnnnc3", "2 из 3"},
      {"sc1n", "1 из 1"},
      {"sc0", "Не найдено"},
      {"sf", "Не найдено"},
      {"sfc2", "1 из 2"},     // a count for the newest text comes after a stale failure
      {"sc3nsc5", "1 из 5"},  // a new text starts at its first match
      {"sc3x", ""},
      {"xc3", ""},  // a count for a text since cleared
      {"xf", ""},
      {"sc1000n", "2 из 1000"},
      {"sc1001", "более 1000"},
      {"sc4294967295", "более 1000"},
  };
  for (const auto& c : cases) EXPECT_EQ(Play(c.script), c.text) << c.script;
}

}  // namespace
}  // namespace yikes::test
