// File names from outside, made safe to put in a folder.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/FileName.h"

namespace yikes::test {
namespace {

TEST(SafeFileName, KeepsOnlyAPlainNameInsideTheFolder) {
  // Both slashes separate folders, and a name with nothing left becomes "download". Control and
  // invisible characters vanish, but each invalid byte turns into its own U+FFFD, so two bytes
  // give two. The literal is split after \x7f because the b would otherwise be read as another hex
  // digit.
  const std::pair<std::string, std::string> cases[] = {
      {"report.pdf", "report.pdf"},
      {"../../etc/passwd", "passwd"},
      {"/etc/passwd", "passwd"},
      {"..\\..\\windows\\evil.exe", "evil.exe"},
      {"dir/", "download"},
      {"..", "download"},
      {".", "download"},
      {"", "download"},
      {"...hidden", "hidden"},
      {".bashrc", "bashrc"},
      {"  name.txt  ", "name.txt"},
      {"a\x01\x1f\x7f"
       "b\nc\r.txt",
       "abc.txt"},
      {"invoice\u202etxt.exe", "invoicetxt.exe"},
      {"zero\u200bwidth.txt", "zerowidth.txt"},
      {"отчёт 2024.txt", "отчёт 2024.txt"},
      {"bad\xff\xfe.txt", "bad\uFFFD\uFFFD.txt"},
      {"name.", "name"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(SafeFileName(in), out) << in;
}

TEST(SafeFileName, ShortensLongNamesKeepingTheExtension) {
  const std::string stem(300, 'x');
  // 307 bytes go in. Only the last extension survives: 252 x's and ".gz" make 255, and ".tar"
  // falls in the part cut off.
  const std::string name = SafeFileName(stem + ".tar.gz");
  EXPECT_EQ(name.size(), 255u);
  EXPECT_TRUE(name.ends_with("x.gz"));
  // Cut between characters, never inside one.
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += "я";
  const std::string cut = SafeFileName(wide);
  EXPECT_LE(cut.size(), 255u);
  EXPECT_TRUE(g_utf8_validate(cut.c_str(), static_cast<gssize>(cut.size()), nullptr));
  // Each letter takes two bytes, so an odd size would mean half a letter; 254 is the most that
  // fits under 255.
  EXPECT_EQ(cut.size() % 2, 0u);
}

}  // namespace
}  // namespace yikes::test
