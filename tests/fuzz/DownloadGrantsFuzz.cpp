// The download grants under any order of actions, navigations and
// downloads: a page never gets more downloads than the user's actions and
// navigations gave it, and nothing at all of its own.
#include <set>

#include "core/DownloadGrants.h"
#include "tests/fuzz/FuzzText.h"

using namespace yikes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  TDownloadGrants grants;
  // Grants given and downloads allowed, since the start.
  int given = 0, allowed = 0;
  // Addresses a navigation of the user's named, with their fragments cut.
  std::set<std::string> named;
  // A click or key of the user's not yet followed by their leaving.
  bool acted = false;
  bool lastUsers = false;  // the last navigation was the user's
  const char* const addresses[] = {"/a", "/a#x", "/b", "blob:/c", "data:,d", "/e#", ""};
  const auto address = [&] { return std::string(data.PickValueInArray(addresses)); };
  while (data.remaining_bytes() > 0) {
    switch (data.ConsumeIntegralInRange(0, 6)) {
      case 0:
        grants.UserAction();
        acted = true;
        ++given;
        break;
      case 1: {
        const std::string a = address();
        grants.UserNavigates(a);
        named.insert(a.substr(0, a.find('#')));
        acted = false;
        lastUsers = true;
        ++given;
        break;
      }
      case 2: {
        const std::string a = address();
        const bool gesture = data.ConsumeBool(), typed = data.ConsumeBool();
        const bool redirect = data.ConsumeBool();
        grants.Navigation(a, gesture, typed, redirect);
        // An address the user named before, though not seen as the user's
        // now, may continue their navigation (a superset of what the
        // grants hold).
        const bool users = gesture || typed || named.count(a.substr(0, a.find('#'))) > 0;
        if (redirect ? lastUsers : gesture || typed) {
          named.insert(a.substr(0, a.find('#')));
          ++given;
        }
        if (!redirect) lastUsers = users;
        break;
      }
      case 3:
        grants.PageShown(address());
        break;
      case 4:
        grants.PageCommitted();
        acted = false;
        break;
      case 5: {
        const std::string a = address();
        const bool ok = grants.Take(a);
        if (ok) ++allowed;
        // Nothing the user neither named nor acted before.
        if (!acted) CHECK(!ok || named.count(a.substr(0, a.find('#'))) > 0);
        break;
      }
      case 6: {
        // The window a click opened takes the grants; the opener keeps none
        // of the click.
        TDownloadGrants window = grants.HandOver();
        acted = false;
        (void)window;
        break;
      }
    }
    CHECK(allowed <= given);
  }
  return 0;
}
