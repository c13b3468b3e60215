/*
 * Keeps yes-or-no answers in one ordered map keyed by the pair of folded host and permission.
 * Storing and looking up must fold the host the same way, or an answer would not be found again.
 * An empty host is not stored and reads as having no answer and no refusal.
 */
#include "core/PermissionStore.h"

#include <algorithm>

namespace yikes {

namespace {

// Changes A to Z alone, whatever the locale: "Example.COM" becomes "example.com".
std::string Folded(std::string_view host) {
  std::string folded(host);
  std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return folded;
}

}  // namespace

void TPermissionStore::Remember(std::string_view host, std::string_view permission, bool allowed) {
  if (host.empty()) return;
  Answers_[{Folded(host), std::string(permission)}] = allowed;
}

std::optional<bool> TPermissionStore::Answer(std::string_view host,
                                             std::string_view permission) const {
  if (host.empty()) return std::nullopt;
  const auto found = Answers_.find({Folded(host), std::string(permission)});
  if (found == Answers_.end()) return std::nullopt;
  return found->second;
}

bool TPermissionStore::Refused(std::string_view host) const {
  if (host.empty()) return false;
  const std::string folded = Folded(host);
  // Keys sort by host first, so one host's entries lie together and the walk ends at the next
  // host.
  for (auto it = Answers_.lower_bound({folded, ""});
       it != Answers_.end() && it->first.first == folded; ++it)
    if (!it->second) return true;
  return false;
}

std::vector<std::pair<std::string, bool>> TPermissionStore::Answers(
    std::string_view permission) const {
  std::vector<std::pair<std::string, bool>> answers;
  for (const auto& [key, allowed] : Answers_)
    if (key.second == permission) answers.emplace_back(key.first, allowed);
  return answers;
}

}  // namespace yikes
