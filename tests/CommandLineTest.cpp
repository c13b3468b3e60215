// What the program opens for the words of its command line.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/CommandLine.h"

namespace yikes::test {
namespace {

TEST(CommandLineAddress, PathsBecomeFilesAndTheRestIsAsTyped) {
  // What the folder "/home/u" holds.
  const std::set<std::string> present = {"/home/u/page.html", "/home/u/example.com", "/home/u/dir"};
  const TPathExists exists = [&](const std::string& path) { return present.contains(path); };
  const struct {
    std::string argument, folder, address;
  } cases[] = {
      // Paths: absolute, relative by their start, or present in the folder.
      {"/tmp/a.html", "/home/u", "file:///tmp/a.html"},
      {"/tmp/missing.html", "/home/u", "file:///tmp/missing.html"},
      {"/tmp/with blank #1.html", "/home/u", "file:///tmp/with%20blank%20%231.html"},
      {"/tmp/страница.html", "/home/u",
       "file:///tmp/%D1%81%D1%82%D1%80%D0%B0%D0%BD%D0%B8%D1%86%D0%B0.html"},
      {"page.html", "/home/u", "file:///home/u/page.html"},
      {"page.html", "/home/u/", "file:///home/u/page.html"},
      {"./missing.html", "/home/u", "file:///home/u/./missing.html"},
      {"../x.html", "/home/u", "file:///home/u/../x.html"},
      {"dir", "/home/u", "file:///home/u/dir"},
      // A file of a host's name in the folder is the file, as the user sees it.
      {"example.com", "/home/u", "file:///home/u/example.com"},
      // The rest goes through the address box's fix-up as typed.
      {"example.org", "/home/u", "example.org"},
      {"missing.html", "/home/u", "missing.html"},
      {"https://example.org/a?b=c#d", "/home/u", "https://example.org/a?b=c#d"},
      {"about:blank", "/home/u", "about:blank"},
      {"localhost:8080/x", "/home/u", "localhost:8080/x"},
      {"погода в москве", "/home/u", "погода в москве"},
      {"  example.org\n", "/home/u", "example.org"},
      // No usable folder: nothing is relative to it.
      {"page.html", "", "page.html"},
      {"./page.html", "relative", "./page.html"},
      // Nothing to open.
      {"", "/home/u", ""},
      {" \t", "/home/u", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommandLineAddress(c.argument, c.folder, exists), c.address)
        << "argument: " << c.argument << ", folder: " << c.folder;
}

TEST(CommandLineAddress, BlankArgumentsGiveNoWindowAndTheOrderStays) {
  const TPathExists none = [](const std::string&) { return false; };
  EXPECT_EQ(CommandLineAddresses({"b.org", "", "/a", "  ", "c.org"}, "/", none),
            (std::vector<std::string>{"b.org", "file:///a", "c.org"}));
  EXPECT_TRUE(CommandLineAddresses({}, "/", none).empty());
}

}  // namespace
}  // namespace yikes::test
