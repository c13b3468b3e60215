#pragma once
// The window descriptions, pictures, style sheets and the browser's own pages,
// compiled into the binary as one GResource.
#include <string>

namespace yikes {

inline constexpr const char* ResourcePrefix = "/org/kettlefox/yikes/";

// Makes them reachable under ResourcePrefix; safe to call more than once.
void RegisterResources();

// The resource path of `name` (relative to ResourcePrefix).
std::string ResourcePath(const std::string& name);

// The text of a resource; throws if it is missing.
std::string ResourceText(const std::string& name);

// Adds a style sheet of the resources to the whole screen, once per name.
void InstallStyleSheet(const std::string& name);

}  // namespace yikes
