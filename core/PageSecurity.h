#pragma once
// What the sign at the end of an address line says of the page on screen.
#include <string_view>

namespace yikes {

enum class TPageSecurity {
  None,          // the browser's own page, a blank or local one: no sign
  Secure,        // https with a certificate the engine trusts
  Plain,         // http: anyone on the way can read and change it
  PassedByHand,  // https whose certificate the user let through
};

// The sign for a committed page at `uri`; `certificateErrors`: the engine
// took its certificate with errors, which only the user's exception allows.
TPageSecurity SecurityOf(std::string_view uri, bool certificateErrors);

// The sign's words for the user; empty for None.
const char* SecurityText(TPageSecurity security);

}  // namespace yikes
