#pragma once
// What the user has answered a site's asks (its location, notifications, the
// camera...) for this run: a host's permission allowed or denied until the
// program ends. Nothing is kept between runs, and a page with no host (a
// file, the browser's own pages) is asked each time. The binding names a
// site by its security origin, scheme, host and port (PermissionSiteKey).
//
// In:    Remember, the user's answer to a host's ask; Answer, a new ask.
// State: host and permission, each to allowed or denied; the last answer
//        holds.
// Out:   Answer: the answer kept for the host's permission, or none (ask);
//        Refused: whether the user refused the host anything; Answers:
//        every host's answer to one permission.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace yikes {

class TPermissionStore {
 public:
  // Hosts are matched as the DNS does, case aside; a subdomain is another
  // site.
  void Remember(std::string_view host, std::string_view permission, bool allowed);
  std::optional<bool> Answer(std::string_view host, std::string_view permission) const;
  bool Refused(std::string_view host) const;
  // Every host answered `permission`, with its answer.
  std::vector<std::pair<std::string, bool>> Answers(std::string_view permission) const;

 private:
  std::map<std::pair<std::string, std::string>, bool> Answers_;
};

}  // namespace yikes
