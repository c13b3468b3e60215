// Which folders in the runtime folder are runs' and whose.
#include <gtest/gtest.h>

#include "core/RunFolderName.h"

namespace yikes::test {
namespace {

TEST(RunFolderName, OnlyARunsOwnNameGivesItsProcess) {
  EXPECT_EQ(RunFolderTemplate(4242), "yikes-4242-XXXXXX");
  const struct {
    const char* name;
    long pid;  // 0: not a run's
  } cases[] = {
      {"yikes-4242-a1B2c3", 4242},
      {"yikes-1-zzzzzz", 1},
      {"yikes-4242-XXXXXX", 4242},
      {"yikes-input", 0},  // the compositor's input socket of the tests
      {"yikes-4242-abc", 0},
      {"yikes-4242-abcdefg", 0},
      {"yikes--abcdef", 0},
      {"yikes-0-abcdef", 0},
      {"yikes-12a-abcdef", 0},
      {"yikes-1234567890-abcdef", 0},
      {"yikes-42-ab..cd", 0},
      {"Yikes-42-abcdef", 0},
      {"wayland-0", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RunFolderOwner(c.name).value_or(0), c.pid) << c.name;
}

}  // namespace
}  // namespace yikes::test
