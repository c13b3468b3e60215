/*
 * Covers a permission request from its names to its outcome: keys for the permission and the site,
 * the site's readable name, the question put to the user, and the next step. DecidePermission
 * works only from what the caller tells it of earlier answers and the bar, and nothing here keeps
 * state. The keys are plain text built from their parts, so a change in their spelling makes keys
 * that no longer equal the earlier ones.
 */
#include "core/PermissionRule.h"

namespace yikes {

std::string PermissionKey(const TPermissionAsk& ask) {
  // Kind is the index here, so the names must stand in the order of the enum's values, and a new
  // kind needs its name at the matching place.
  static constexpr const char* Names[] = {
      "notifications", "geolocation",  "camera",  "microphone", "camera+microphone",
      "screen",        "pointer-lock", "storage", "clipboard",  "media-keys",
  };
  std::string key = Names[static_cast<size_t>(ask.Kind)];
  // The detail sets apart requests of one kind: storage with the detail "a.example" becomes
  // "storage:a.example".
  if (!ask.Detail.empty()) key += ":" + ask.Detail;
  return key;
}

std::optional<TPermissionKind> PermissionKindNamed(std::string_view name) {
  // These names are not those of PermissionKey: the screen is "display-capture" here and "screen"
  // there. Two names, "notifications" and "push", lead to one kind, so they share its key.
  static constexpr struct {
    std::string_view Name;
    TPermissionKind Kind;
  } Names[] = {
      {"notifications", TPermissionKind::Notifications},
      {"push", TPermissionKind::Notifications},
      {"geolocation", TPermissionKind::Location},
      {"camera", TPermissionKind::Camera},
      {"microphone", TPermissionKind::Microphone},
      {"display-capture", TPermissionKind::Screen},
      {"clipboard-read", TPermissionKind::Clipboard},
  };
  for (const auto& n : Names)
    if (n.Name == name) return n.Kind;
  return std::nullopt;
}

std::string PermissionSiteKey(std::string_view scheme, std::string_view host, uint16_t port) {
  // Without a scheme or a host there is no site to name, and the key is empty.
  if (scheme.empty() || host.empty()) return "";
  std::string key(scheme);
  key.append("://").append(host);
  if (port != 0) key.append(":").append(std::to_string(port));
  return key;
}

std::string PermissionSiteName(std::string_view host, uint16_t port) {
  // An IPv6 address reads as it does in an address. Appended piecewise: GCC
  // 12 at -O3 warns falsely (-Wrestrict) on "[" + name and ":" + a number.
  const bool bracketed = host.find(':') != std::string_view::npos;
  // A colon in the host marks IPv6, and the brackets keep its own colons apart from the port's:
  // "::1" with 8080 reads "[::1]:8080".
  std::string name;
  if (bracketed) name.append("[");
  name.append(host);
  if (bracketed) name.append("]");
  if (port != 0) name.append(":").append(std::to_string(port));
  return name;
}

std::string PermissionQuestion(std::string_view site, const TPermissionAsk& ask) {
  const std::string who = "Сайт " + (site.empty() ? std::string("без адреса") : std::string(site));
  switch (ask.Kind) {
    case TPermissionKind::Notifications:
      return who + " просит разрешения показывать уведомления.";
    case TPermissionKind::Location:
      return who + " просит разрешения узнать, где вы находитесь.";
    case TPermissionKind::Camera:
      return who + " просит разрешения включить камеру.";
    case TPermissionKind::Microphone:
      return who + " просит разрешения включить микрофон.";
    case TPermissionKind::CameraAndMicrophone:
      return who + " просит разрешения включить камеру и микрофон.";
    case TPermissionKind::Screen:
      return who + " просит разрешения видеть ваш экран.";
    case TPermissionKind::PointerLock:
      return who + " просит разрешения скрыть указатель мыши и забрать его себе (Esc вернёт).";
    case TPermissionKind::SiteData:
      // The detail is the site that would get the access, while `site` is the one whose data it is
      // in the question's opening words.
      return who + " просит разрешения дать сайту " + ask.Detail +
             " доступ к его данным (cookie) на своих страницах.";
    case TPermissionKind::Clipboard:
      return who + " просит разрешения прочитать буфер обмена.";
    case TPermissionKind::ProtectedMedia:
      return who + " просит разрешения воспроизводить защищённое содержимое" +
             (ask.Detail.empty() ? "" : " (" + ask.Detail + ")") + ".";
  }
  return who + " просит разрешения.";
}

TPermissionStep DecidePermission(std::optional<bool> kept, bool barUp, bool userActed,
                                 bool refusedBefore) {
  // A kept answer comes before all else, so it holds even while a bar is up. The first test asks
  // whether there is an answer, the second what it was.
  if (kept) return *kept ? TPermissionStep::Allow : TPermissionStep::Deny;
  // This comes before the check for an earlier refusal, so a site refused before also waits while
  // a bar is up.
  if (barUp) return TPermissionStep::WaitForBar;
  // A site refused once does not come back on its own, only on the user's action.
  if (refusedBefore && !userActed) return TPermissionStep::Deny;
  // Reached with no kept answer and no bar, by a site not refused before or one the user has just
  // acted on.
  return TPermissionStep::Ask;
}

}  // namespace yikes
