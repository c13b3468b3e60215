#pragma once
// The window descriptions, pictures and style compiled into the binary.
namespace yikes {

// Makes them reachable under ResourcePrefix; safe to call more than once.
void RegisterResources();

inline constexpr const char* ResourcePrefix = "/org/kettlefox/yikes/";

}  // namespace yikes
