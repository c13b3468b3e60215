// The notices over a page that has taken the whole screen or the pointer name
// its site alone.
#include <gtest/gtest.h>

#include <string>

#include "core/FullScreenNotice.h"

namespace yikes::test {
namespace {

TEST(FullScreenNotice, NamesTheHostAloneAndHowToLeave) {
  const struct {
    const char* address;
    const char* notice;
  } cases[] = {
      {"http://127.0.0.1:8080/video.html", "127.0.0.1 — во весь экран. Выход: Esc"},
      {"https://example.com/watch?v=1#t", "example.com — во весь экран. Выход: Esc"},
      // No user-info, no case games.
      {"https://bank.example@evil.example/", "evil.example — во весь экран. Выход: Esc"},
      {"https://WWW.Example.COM/", "www.example.com — во весь экран. Выход: Esc"},
      // Look-alike letters show as what the name is.
      {"https://пример.рф/", "xn--e1afmkfd.xn--p1ai — во весь экран. Выход: Esc"},
      {"http://[::1]:8080/", "[::1] — во весь экран. Выход: Esc"},
      // No host to name.
      {"file:///home/user/video.html", "Страница — во весь экран. Выход: Esc"},
      {"about:blank", "Страница — во весь экран. Выход: Esc"},
      {"", "Страница — во весь экран. Выход: Esc"},
  };
  for (const auto& c : cases) EXPECT_EQ(FullScreenNotice(c.address), c.notice) << c.address;
}

TEST(PointerLockNotice, NamesTheHostAloneAndHowToGetThePointerBack) {
  EXPECT_EQ(PointerLockNotice("http://user@127.0.0.1:8080/game.html"),
            "127.0.0.1 — указатель скрыт. Esc — вернуть указатель");
  EXPECT_EQ(PointerLockNotice("https://пример.рф/"),
            "xn--e1afmkfd.xn--p1ai — указатель скрыт. Esc — вернуть указатель");
  EXPECT_EQ(PointerLockNotice("about:blank"),
            "Страница — указатель скрыт. Esc — вернуть указатель");
}

}  // namespace
}  // namespace yikes::test
