// Links to other programs: which addresses go to them, and how the user
// reads one.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>

#include "core/AddressFixUp.h"
#include "core/ProgramLinks.h"

namespace yikes::test {
namespace {

// A scheme has to start with a letter and reach its colon through letters, digits, plus, dot or
// hyphen: x-made.up+1 passes, while 1tel, "mail to" and /path do not. A well-formed scheme nobody
// knows still counts as another program's.
TEST(ForOtherProgram, EverySchemeButTheEnginesOwn) {
  const struct {
    const char* address;
    bool other;
  } cases[] = {
      {"mailto:a@b.example", true},
      {"MailTo:a@b.example", true},
      {"tel:+71234567890", true},
      {"magnet:?xt=urn:btih:0123", true},
      {"ftp://files.example/a", true},
      {"view-source:http://a.example/", true},
      {"x-made.up+1:anything", true},
      {"http://a.example/", false},
      {"HTTPS://a.example/", false},
      {"file:///tmp/a.html", false},
      {"data:text/html,a", false},
      {"blob:http://a.example/1-2", false},
      {"about:blank", false},
      {"javascript:void(0)", false},
      {"webkit-pdfjs-viewer://pdfjs/web/viewer.html", false},
      // No scheme at all.
      {"", false},
      {"a.example/path", false},
      {"/path:with:colons", false},
      {"1tel:123", false},
      {"mail to:a@b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ForOtherProgram(c.address), c.other) << c.address;
  // The scheme comes back in lower case and without its colon; text with no colon gives an empty
  // string.
  EXPECT_EQ(AddressScheme("MailTo:a@b"), "mailto");
  EXPECT_EQ(AddressScheme("nothing"), "");
}

TEST(LinkShown, ReadableHonestAndShort) {
  const struct {
    const char* name;
    // The last row's literal is split after \xff because a hex escape would otherwise take the 2
    // as one more digit.
    std::string address, shown;
  } cases[] = {
      {"plain", "mailto:a@b.example", "mailto:a@b.example"},
      {"escapes decoded",
       "mailto:%D0%B8%D0%B2%D0%B0%D0%BD@b.example?subject=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82%20!",
       "mailto:иван@b.example?subject=Привет !"},
      {"a line break dropped", "mailto:a@b.example?body=1%0D%0A2", "mailto:a@b.example?body=12"},
      {"bidirectional override dropped", "mailto:%E2%80%AEelpmaxe.b@a", "mailto:elpmaxe.b@a"},
      {"escapes that make no text kept", "tel:%FF%FE1", "tel:%FF%FE1"},
      {"a zero byte kept escaped", "tel:%00", "tel:%00"},
      {"raw invalid bytes replaced",
       "tel:1\xff"
       "2",
       "tel:1\uFFFD2"},
  };
  for (const auto& c : cases) EXPECT_EQ(LinkShown(c.address), c.shown) << c.name;
  // A page's megabyte: its start, cut between characters, visibly.
  const std::string shown = LinkShown("mailto:" + std::string(1 << 20, 'a'));
  // The 7 bytes of "mailto:" count towards the limit, while the ellipsis, 3 bytes in UTF-8, comes
  // on top of it.
  EXPECT_EQ(shown, "mailto:" + std::string(MaxLinkShownBytes - 7, 'a') + "…");
  // The two bytes of б sit at offsets 1007 and 1008; a cut between them would leave half a
  // character, which the check below rejects.
  const std::string cyrillic = LinkShown("mailto:" + std::string(1000, 'a') + "б");
  EXPECT_TRUE(g_utf8_validate(cyrillic.c_str(), -1, nullptr));
}

}  // namespace
}  // namespace yikes::test
