#include "core/PageTitle.h"

#include <glib.h>

#include "core/AddressHost.h"
#include "core/Constants.h"
#include "core/GLibHolders.h"

namespace yikes {

namespace {

bool Bidirectional(gunichar c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
         c == 0x200F || c == 0x061C;
}

// Shows nothing on a title bar: spaces, controls, invisible format characters.
bool Invisible(gunichar c) {
  const GUnicodeType type = g_unichar_type(c);
  return g_unichar_isspace(c) || type == G_UNICODE_CONTROL || type == G_UNICODE_FORMAT ||
         type == G_UNICODE_LINE_SEPARATOR || type == G_UNICODE_PARAGRAPH_SEPARATOR;
}

std::string WithoutBidi(const std::string& text) {
  const TGString valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  std::string clean;
  for (const char* p = valid.Get(); *p != '\0'; p = g_utf8_next_char(p))
    if (!Bidirectional(g_utf8_get_char(p)))
      clean.append(p, static_cast<size_t>(g_utf8_next_char(p) - p));
  return clean;
}

// What a title bar shows of the text.
std::string Visible(const std::string& text) {
  std::string shown;
  for (const char* p = text.c_str(); *p != '\0'; p = g_utf8_next_char(p))
    if (!Invisible(g_utf8_get_char(p)))
      shown.append(p, static_cast<size_t>(g_utf8_next_char(p) - p));
  return shown;
}

// The program's name, spaced or padded with invisible characters as it may be.
bool ProgramName(const std::string& text) { return Visible(text) == Visible(ApplicationTitle); }

}  // namespace

std::string PageWindowTitle(const std::string& title, const std::string& address) {
  const std::string site = SiteName(address);
  const std::string clean = WithoutBidi(title);
  // First, whatever the page calls itself: «https://bank.example/login» in a
  // window of another site reads as what it is.
  if (!Visible(clean).empty() && !ProgramName(clean))
    return (site.empty() ? std::string("Страница") : site) + ": " + clean;
  if (!site.empty()) return site;
  const std::string shown = WithoutBidi(address);
  return Visible(shown).empty() ? "Новое окно" : shown;
}

}  // namespace yikes
