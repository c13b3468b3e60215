#pragma once
// File names that come from outside (a server's suggestion for a download).
#include <cstddef>
#include <string>

namespace yikes {

// The file name part of what a server suggested, safe to put in a folder: no
// folders, no leading dots, no control or invisible format characters, valid
// UTF-8, at most 255 bytes (the extension kept when shortened); "download"
// when nothing is left.
std::string SafeFileName(const std::string& suggested);

// The first bytes of a valid UTF-8 text, at most `limit`, cut between characters.
std::string Utf8Prefix(const std::string& text, size_t limit);

}  // namespace yikes
