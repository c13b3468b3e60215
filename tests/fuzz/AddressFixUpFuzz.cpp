// The address fix-up against its invariants, over any text the address box
// can hold (and any bytes besides).
#include <fuzzer/FuzzedDataProvider.h>
#include <glib.h>

#include <string>

#include "core/AddressFixUp.h"
#include "tests/fuzz/FuzzText.h"

using yikes::FixUpAddress;
using yikes::fuzz::Outside;
using yikes::fuzz::Trimmed;

namespace {

bool StartsWithScheme(const std::string& text) {
  if (text.empty() || !g_ascii_isalpha(text[0])) return false;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == ':') return true;
    if (!g_ascii_isalnum(text[i]) && text[i] != '+' && text[i] != '-' && text[i] != '.')
      return false;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  std::string typed =
      data.ConsumeBool() ? yikes::fuzz::Text(data, 24) : data.ConsumeRemainingBytesAsString();
  // The entry never holds a NUL, and C strings end at one.
  std::erase(typed, '\0');
  const std::string loaded = FixUpAddress(typed);
  const std::string text = Trimmed(typed);

  // Nothing around it, something to load exactly when something was typed,
  // and always an address with a scheme that the rule leaves as it is.
  CHECK(loaded.empty() == text.empty());
  if (loaded.empty()) return 0;
  CHECK(!Outside(loaded.front()) && !Outside(loaded.back()));
  CHECK(StartsWithScheme(loaded));
  CHECK(FixUpAddress(loaded) == loaded);

  // Only three ways to get there: a file, a host, or the text itself.
  if (text[0] == '/' || text == "~" || text.starts_with("~/")) {
    gchar* path = g_filename_from_uri(loaded.c_str(), nullptr, nullptr);
    CHECK(path != nullptr);
    const std::string expected = text[0] == '/' ? text : g_get_home_dir() + text.substr(1);
    CHECK(path == expected);
    g_free(path);
  } else if (loaded != text) {
    CHECK(loaded == "http://" + text);
  }
  return 0;
}
