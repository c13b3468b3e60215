/*
 * Builds the folder template from a process number and reads that number back from a finished
 * name.
 */
#include "core/RunFolderName.h"

namespace yikes {

namespace {
constexpr std::string_view Prefix = "yikes-";
constexpr std::size_t RandomPart = 6;  // g_mkdtemp's XXXXXX
}  // namespace

std::string RunFolderTemplate(long pid) {
  return std::string(Prefix) + std::to_string(pid) + "-" + std::string(RandomPart, 'X');
}

std::optional<long> RunFolderOwner(std::string_view name) {
  if (name.substr(0, Prefix.size()) != Prefix) return std::nullopt;
  name.remove_prefix(Prefix.size());
  const std::size_t dash = name.find('-');
  // At most nine digits, so the number fits even a 32-bit long: "yikes-4321-a1B2c3" has its dash
  // at 4 here and gives 4321.
  if (dash == 0 || dash == std::string_view::npos || dash > 9) return std::nullopt;
  if (name.size() - dash - 1 != RandomPart) return std::nullopt;
  long pid = 0;
  for (const char c : name.substr(0, dash)) {
    if (c < '0' || c > '9') return std::nullopt;
    pid = pid * 10 + (c - '0');
  }
  if (pid <= 0) return std::nullopt;
  for (const char c : name.substr(dash + 1))
    if (c == '/' || c == '.') return std::nullopt;
  return pid;
}

}  // namespace yikes
