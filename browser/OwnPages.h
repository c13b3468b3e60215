#pragma once
// The browser's own pages, from the resources: shown in the view under an
// address no page can link to.
#include <gio/gio.h>

#include <string>

namespace yikes {

// Where the own pages stand. Not a scheme the engine can load, so no page can
// reach one by a link.
inline constexpr const char* OwnScheme = "yikes-own:";
inline constexpr const char* CrashedPageAddress = "yikes-own:crashed";
inline constexpr const char* RefusedPageAddress = "yikes-own:refused";
inline constexpr const char* MemoryPageAddress = "yikes-own:memory";

bool IsOwnPage(const char* uri);

// After the content process died.
std::string CrashedPage();
// After the content process was ended for using too much memory.
std::string MemoryPage();
// A certificate the engine refused for `address`, with the reasons in `errors`.
std::string RefusedPage(const std::string& address, GTlsCertificateFlags errors);

}  // namespace yikes
