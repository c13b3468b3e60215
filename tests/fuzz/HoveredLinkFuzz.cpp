// What the link preview shows of a link, against its invariants, over any
// link a page can give (and any bytes besides).
#include <fuzzer/FuzzedDataProvider.h>
#include <glib.h>

#include <string>

#include "core/AddressShown.h"
#include "tests/fuzz/FuzzText.h"

using yikes::HoveredLink;
using yikes::MaxLinkHostChars;
using yikes::MaxLinkRestChars;
using yikes::THoveredLink;

namespace {

bool Shown(const std::string& text, size_t most) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return false;
  for (const char* p = text.c_str(); *p != '\0'; p = g_utf8_next_char(p))
    if (g_unichar_type(g_utf8_get_char(p)) == G_UNICODE_CONTROL ||
        g_unichar_type(g_utf8_get_char(p)) == G_UNICODE_FORMAT)
      return false;
  return static_cast<size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size()))) <=
         most;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  std::string link = data.ConsumeBool() ? "http://" : "";
  link += data.ConsumeBool() ? yikes::fuzz::Text(data, 24) : data.ConsumeRemainingBytesAsString();
  const THoveredLink shown = HoveredLink(link);

  // Valid, visible and bounded: a scheme, the host and a port at most
  // before the rest, which ends with "…" if it was cut.
  CHECK(Shown(shown.Site, 32 + 3 + 1 + MaxLinkHostChars + 7));
  CHECK(Shown(shown.Rest, MaxLinkRestChars + 1));
  // Never the user-info.
  CHECK(shown.Site.find('@') == std::string::npos);
  // An http link's site is its host alone.
  if (link.starts_with("http://")) CHECK(shown.Site.find("://") == std::string::npos);
  return 0;
}
