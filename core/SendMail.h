#pragma once
// Mail to the author: the prepared body and the mailto: URI that hands it to
// the user's mail client with no recipient and no subject.
#include <string>

namespace yikes {

// Eight lines, each ending in CR LF, the last one too.
std::string MailBody();

// "mailto:?body=" and the body percent-encoded (UTF-8).
std::string MailUri();

}  // namespace yikes
