#pragma once
// What the engine is asked to load for a text typed into the address box.
#include <string>
#include <string_view>

namespace yikes {

// Blanks and control characters around the text are dropped; a text of
// nothing else becomes empty. Then:
// - an absolute path ("/home/u/a.html") or one under the home folder
//   ("~/a.html") becomes the file: address of that file;
// - a text with a scheme ("http:", "mailto:", "about:") stays as it is;
// - anything else ("example.com", "host:8080/x", "user:pass@host/x") is a
//   host and gets "http://" before it, as the old control did.
std::string FixUpAddress(const std::string& typed);

// The text with the blanks and control characters around it dropped, as the
// fix-up drops them.
std::string TrimmedAddress(const std::string& typed);

// Whether a typed text can be no address, only words to search for: blanks
// inside it ("погода в москве"), or one word with no dot, no scheme and no
// port ("погода"). A path, "localhost", an IPv6 address in brackets and an
// address with a scheme and "//" ("http://a/b c") are addresses.
bool IsSearchWords(const std::string& typed);

// The RFC 3986 scheme an address starts with, in lower case ("mailto"), or
// "" for none.
std::string AddressScheme(std::string_view address);

// Whether a (fixed-up) address runs a script; tabs and line breaks count for
// nothing in a URL, so "java\tscript:" is one too.
bool IsScriptAddress(const std::string& address);

}  // namespace yikes
