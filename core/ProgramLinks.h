#pragma once
// Links to other programs (mailto:, tel:, magnet: …): which addresses they
// are and what the user is told of them. The engine shows the web's own
// kinds of address; any other with a scheme belongs to a program of the
// desktop's, which the user is asked about first.
//
// In:    an address (a link's, or typed); the desktop program's name.
// Out:   whether the address is another program's; the texts of the
//        question and of the message when no program is set.
#include <cstddef>
#include <string>
#include <string_view>

namespace yikes {

// The question shows at most this much of an address: a page picks it.
inline constexpr size_t MaxLinkShownBytes = 300;

// Whether the address has a scheme the engine does not show (not http,
// https, file, data, blob, about, javascript or the engine's own).
bool ForOtherProgram(std::string_view address);

// The address as the user reads it in a question: percent escapes decoded
// where they make valid text, no control or bidirectional characters, cut to
// MaxLinkShownBytes with "…".
std::string LinkShown(std::string_view address);

// The question's window title: the page's site that gave the link, if any.
std::string HandOverTitle(const std::string& host);
// «Открыть ссылку в программе «NAME»?»
std::string HandOverQuestion(const std::string& program);
// That no program is set for the scheme's links.
std::string NoProgramText(const std::string& scheme);
// That the program did not start.
std::string ProgramFailedText(const std::string& program);

}  // namespace yikes
