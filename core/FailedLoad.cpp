/*
 * Picks the page for a failed load by the first rule that matches, so the order of the tests
 * matters.
 */
#include "core/FailedLoad.h"

#include "core/AddressFixUp.h"

namespace yikes {

TFailedLoadPage FailedLoadPage(TLoadError error, bool userLoad, const std::string& typed,
                               bool ownAddress) {
  if (error == TLoadError::Silent) return TFailedLoadPage::Engines;
  if (error == TLoadError::CannotOpen && !userLoad && typed.empty())
    return TFailedLoadPage::Untouched;
  // Tested before the typed text, so an own address never becomes search words.
  if (ownAddress) return TFailedLoadPage::Engines;
  if (IsSearchWords(typed)) return TFailedLoadPage::SearchWords;
  return TFailedLoadPage::Failure;
}

}  // namespace yikes
