// A command-line word against its invariants: a path opens as exactly that
// file, anything else is handed on as typed.
#include <fuzzer/FuzzedDataProvider.h>
#include <glib.h>

#include <string>

#include "core/AddressFixUp.h"
#include "core/CommandLine.h"
#include "tests/fuzz/FuzzText.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const bool present = data.ConsumeBool();
  const bool absoluteFolder = data.ConsumeBool();
  std::string folder = (absoluteFolder ? "/" : "") + yikes::fuzz::Text(data, 4);
  std::string word =
      data.ConsumeBool() ? yikes::fuzz::Text(data, 16) : data.ConsumeRemainingBytesAsString();
  // Neither a word of the command line nor a folder holds a NUL.
  std::erase(word, '\0');
  std::erase(folder, '\0');
  std::string asked;
  const yikes::TPathExists exists = [&](const std::string& path) {
    asked = path;
    return present;
  };
  const std::string address = yikes::CommandLineAddress(word, folder, exists);
  const std::string text = yikes::fuzz::Trimmed(word);

  CHECK(address.empty() == text.empty());
  if (address.empty()) return 0;
  // Whatever it gives, the address box's fix-up takes.
  CHECK(!yikes::FixUpAddress(address).empty());
  gchar* path = g_filename_from_uri(address.c_str(), nullptr, nullptr);
  if (address == text) {
    // As typed: no path it named was taken for a file.
    CHECK(text[0] != '/');
    CHECK(asked.empty() || !present);
  } else {
    // A file: the very path, absolute or in the folder.
    CHECK(path != nullptr);
    const std::string expected =
        text[0] == '/' ? text : folder + (folder.back() == '/' ? "" : "/") + text;
    CHECK(path == expected);
    CHECK(folder.starts_with('/') || text[0] == '/');
  }
  g_free(path);
  return 0;
}
