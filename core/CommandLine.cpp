#include "core/CommandLine.h"

#include <glib.h>

#include "core/AddressFixUp.h"
#include "core/GLibHolders.h"

namespace yikes {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string FileAddress(const std::string& path) {
  TGString uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  // A path that is no file name (not absolute after all): as typed.
  return uri ? uri.Str() : path;
}

}  // namespace

std::string CommandLineAddress(const std::string& argument, const std::string& folder,
                               const TPathExists& exists) {
  const std::string text = TrimmedAddress(argument);
  if (text.empty()) return {};
  if (text.front() == '/') return FileAddress(text);
  // A scheme makes an address, whatever the folder holds ("about:blank").
  // Not so a host with a port ("localhost:8080"), which is no file either.
  const bool relative =
      StartsWith(text, "./") || StartsWith(text, "../") || text == "." || text == "..";
  if (!relative && !AddressScheme(text).empty() && text.find("://") != std::string::npos)
    return text;
  if (!folder.empty() && folder.front() == '/') {
    const std::string path = folder + (folder.back() == '/' ? "" : "/") + text;
    if (relative || (exists && exists(path))) return FileAddress(path);
  }
  return text;
}

std::vector<std::string> CommandLineAddresses(const std::vector<std::string>& arguments,
                                              const std::string& folder,
                                              const TPathExists& exists) {
  std::vector<std::string> addresses;
  for (const std::string& argument : arguments) {
    std::string address = CommandLineAddress(argument, folder, exists);
    if (!address.empty()) addresses.push_back(std::move(address));
  }
  return addresses;
}

}  // namespace yikes
