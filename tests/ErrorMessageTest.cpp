/*
 * Checks the text an error box shows for a plain string or a thrown exception, and when a full
 * stop is added.
 */
#include <gtest/gtest.h>

#include "core/ErrorMessage.h"

namespace yikes {
namespace {

TEST(ErrorBoxText, FullStopAfterACharacterThatSortsAboveIt) {
  // The last byte decides: '/' (0x2F) sorts just above '.' (0x2E) and gains a stop, '-' (0x2D)
  // does not. Cyrillic bytes must count as unsigned to sort above it.
  const std::pair<const char*, const char*> cases[] = {
      {"Boom", "Boom."},  {"Done.", "Done."}, {"Stop!", "Stop!"}, {"Why?", "Why?."},
      {"", ""},           {"a-", "a-"},       {"a/", "a/."},      {"Ошибка", "Ошибка."},
      {"100%)", "100%)"}, {"x ", "x "},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ErrorBoxText(std::string(in)), out) << in;
}

TEST(ErrorBoxText, AbortShowsNothingOtherErrorsShowTheirMessage) {
  EXPECT_EQ(ErrorBoxText(std::make_exception_ptr(EAbort())), "");
  EXPECT_EQ(ErrorBoxText(std::make_exception_ptr(std::runtime_error("Navigation failed"))),
            "Navigation failed.");
  EXPECT_EQ(ErrorBoxText(std::make_exception_ptr(42)), "Unknown error.");
}

}  // namespace
}  // namespace yikes
