// A site's ask for a permission: the bar's words for each kind, the site as
// its origin names it, and when the user is asked at all.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/PermissionRule.h"

namespace yikes::test {
namespace {

using K = TPermissionKind;

// Checks the rules for a site's permission asks as plain functions, with no window or engine. An
// ask, a kind with an optional detail, yields a key to keep the answer under and the question put
// to the user. The site likewise has two forms, a key with its scheme and a shorter name for
// display. The last rule takes the kept answer, the state of the bar and the user's part, and says
// whether to allow, deny, wait or ask.
TEST(PermissionRule, EachKindIsAskedInItsOwnWordsNamingTheSite) {
  const struct {
    TPermissionAsk ask;
    const char* key;
    const char* text;
  } cases[] = {
      {{K::Notifications, ""},
       "notifications",
       "Сайт a.example:8080 просит разрешения показывать уведомления."},
      {{K::Location, ""},
       "geolocation",
       "Сайт a.example:8080 просит разрешения узнать, где вы находитесь."},
      {{K::Camera, ""}, "camera", "Сайт a.example:8080 просит разрешения включить камеру."},
      {{K::Microphone, ""},
       "microphone",
       "Сайт a.example:8080 просит разрешения включить микрофон."},
      {{K::CameraAndMicrophone, ""},
       "camera+microphone",
       "Сайт a.example:8080 просит разрешения включить камеру и микрофон."},
      {{K::Screen, ""}, "screen", "Сайт a.example:8080 просит разрешения видеть ваш экран."},
      {{K::PointerLock, ""},
       "pointer-lock",
       "Сайт a.example:8080 просит разрешения скрыть указатель мыши и забрать его себе (Esc "
       "вернёт)."},
      {{K::SiteData, "b.example"},
       "storage:b.example",
       "Сайт a.example:8080 просит разрешения дать сайту b.example доступ к его данным (cookie) "
       "на своих страницах."},
      {{K::Clipboard, ""},
       "clipboard",
       "Сайт a.example:8080 просит разрешения прочитать буфер обмена."},
      {{K::ProtectedMedia, "com.widevine.alpha"},
       "media-keys:com.widevine.alpha",
       "Сайт a.example:8080 просит разрешения воспроизводить защищённое содержимое "
       "(com.widevine.alpha)."},
      {{K::ProtectedMedia, ""},
       "media-keys",
       "Сайт a.example:8080 просит разрешения воспроизводить защищённое содержимое."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // A detail follows the key after a colon, so each embedded site or key system has an answer of
    // its own. Without a detail the colon goes too, leaving plain "media-keys".
    EXPECT_EQ(PermissionKey(c.ask), c.key);
    EXPECT_EQ(PermissionQuestion("a.example:8080", c.ask), c.text);
  }
  // A page with no host still says whose ask it is.
  EXPECT_EQ(PermissionQuestion("", {K::Camera, ""}),
            "Сайт без адреса просит разрешения включить камеру.");
}

TEST(PermissionRule, TheSiteIsItsSchemeHostAndPort) {
  // Port 0 means that none was given and is left out of both forms. A given port stays even when
  // it is the scheme's default, as 80 does for http. An IPv6 host gets brackets in the name but
  // not in the key, so the key isn't a URL to parse back.
  const struct {
    const char *scheme, *host;
    uint16_t port;
    const char *key, *name;
  } cases[] = {
      {"http", "127.0.0.1", 4321, "http://127.0.0.1:4321", "127.0.0.1:4321"},
      {"https", "a.example", 0, "https://a.example", "a.example"},
      {"http", "::1", 80, "http://::1:80", "[::1]:80"},
      // No host: never kept, asked each time.
      {"file", "", 0, "", ""},
      {"", "", 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // An empty host must give an empty key, since the permission store keeps nothing under one. A
    // key of scheme alone would make all pages without a host share one answer.
    EXPECT_EQ(PermissionSiteKey(c.scheme, c.host, c.port), c.key);
    EXPECT_EQ(PermissionSiteName(c.host, c.port), c.name);
  }
  // The same site by another scheme or port is another one.
  EXPECT_NE(PermissionSiteKey("http", "a.example", 0), PermissionSiteKey("https", "a.example", 0));
  EXPECT_NE(PermissionSiteKey("http", "a.example", 0), PermissionSiteKey("http", "a.example", 81));
}

// An unknown name gives no kind rather than a default one, so a query about something else can't
// be answered with the state of an unrelated permission.
TEST(PermissionRule, ThePermissionsApisNamesMeanTheKindsAsked) {
  EXPECT_EQ(PermissionKindNamed("notifications"), K::Notifications);
  EXPECT_EQ(PermissionKindNamed("geolocation"), K::Location);
  EXPECT_EQ(PermissionKindNamed("camera"), K::Camera);
  EXPECT_EQ(PermissionKindNamed("microphone"), K::Microphone);
  // Nothing the browser asks about: the engine's own answer.
  EXPECT_EQ(PermissionKindNamed("screen-wake-lock"), std::nullopt);
  EXPECT_EQ(PermissionKindNamed(""), std::nullopt);
}

TEST(PermissionRule, AKeptAnswerHoldsOneBarAskedAndARefusedSiteNeedsTheUser) {
  using S = TPermissionStep;
  // An empty optional means no answer yet, while one holding false is a kept refusal. Testing
  // merely whether it has a value can't tell allowed from refused.
  const std::optional<bool> none;
  // The order of checks matters where several conditions hold. A kept answer goes first, then a
  // bar already up, and then an earlier refusal, which denies only without a user action. So with
  // no kept answer, a bar up and a refusal before, the result is WaitForBar, not Deny.
  const struct {
    const char* name;
    std::optional<bool> kept;
    bool barUp, userActed, refusedBefore;
    S expect;
  } cases[] = {
      {"first ask, no click", none, false, false, false, S::Ask},
      {"first ask after a click", none, false, true, false, S::Ask},
      {"allowed for the run", true, false, false, false, S::Allow},
      {"allowed, whatever else the site was refused", true, false, false, true, S::Allow},
      {"refused for the run", false, false, true, false, S::Deny},
      {"the kept answer goes before a bar", false, true, true, false, S::Deny},
      {"its bar is up: waits for it", none, true, false, false, S::WaitForBar},
      {"its bar is up, after a refusal too", none, true, false, true, S::WaitForBar},
      {"refused before, asks on its own: refused unseen", none, false, false, true, S::Deny},
      {"refused before, asks on the user's click", none, false, true, true, S::Ask},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecidePermission(c.kept, c.barUp, c.userActed, c.refusedBefore), c.expect);
  }
}

}  // namespace
}  // namespace yikes::test
