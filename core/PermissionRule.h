#pragma once
// A site's ask for a permission (its location, notifications, the camera...):
// what the bar over the page says of it, and whether the user is asked at
// all. The answer kept for the run (TPermissionStore) holds; while a bar for
// the same site and kind is up, a new ask waits for its answer (one bar
// however often the page asks); a site the user has refused something asks
// again only behind a click or key of the user's in its page, else it is
// refused unseen.
//
// In:    the kind asked for, the site's kept answer, whether its bar is up,
//        whether the user acted in the page, whether the user refused the
//        site before.
// Out:   ask, allow, deny or wait for the bar; the bar's text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yikes {

enum class TPermissionKind {
  Notifications,
  Location,
  Camera,
  Microphone,
  CameraAndMicrophone,
  Screen,
  PointerLock,
  SiteData,
  Clipboard,
  ProtectedMedia,
};

// What a site asks for; `detail` names what the kind leaves open: the other
// site whose data it wants (SiteData), the key system (ProtectedMedia).
struct TPermissionAsk {
  TPermissionKind Kind;
  std::string Detail;
};

// The name the answer is kept under: the kind, with its detail.
std::string PermissionKey(const TPermissionAsk& ask);
// The kind a name of the page's permissions API stands for ("geolocation",
// "notifications", "camera", "microphone", "screen-wake-lock"...): none for
// one the browser has no question for.
std::optional<TPermissionKind> PermissionKindNamed(std::string_view name);

// The site as its security origin gives it, its scheme, host and port (0:
// the scheme's own): the key of its answers, "" for an origin without a host
// (file:, data:, an opaque one), which is asked each time; and the name the
// bar shows, the host with a port that is not the scheme's own.
std::string PermissionSiteKey(std::string_view scheme, std::string_view host, uint16_t port);
std::string PermissionSiteName(std::string_view host, uint16_t port);

// «Сайт <site> просит разрешения …».
std::string PermissionQuestion(std::string_view site, const TPermissionAsk& ask);

enum class TPermissionStep { Ask, Allow, Deny, WaitForBar };

// `kept`: the run's answer for the site and kind; `barUp`: a bar for them
// is up in the page; `userActed`: a click or key of the user's in the page
// not yet spent on a bar; `refusedBefore`: the user has refused the site
// something this run.
TPermissionStep DecidePermission(std::optional<bool> kept, bool barUp, bool userActed,
                                 bool refusedBefore);

}  // namespace yikes
