#pragma once
// What the window shows for a load of the main frame that failed: nothing of
// its own where the engine shows nothing either; the page left untouched for
// a page's own navigation to what the engine cannot open (mailto: and the
// like); words the user typed offered to the search engine; else the
// browser's own page saying why, in the window's language. The page saying
// so cannot fail in its turn, and an own address stands for nothing to fail.
//
// In:    the kind of the failure, whether the load was the user's, what the
//        user typed for it, whether the failed address is an own one.
// Out:   which page shows.
#include <string>

namespace yikes {

enum class TLoadError {
  Silent,      // a stop, a download, a load cancelled or handed on
  CannotOpen,  // an address the engine cannot open or show
  Other,
};

enum class TFailedLoadPage {
  Engines,      // the engine's own, or nothing: not handled here
  Untouched,    // the page on screen stays; handled
  SearchWords,  // the own page offering the words to the search engine
  Failure,      // the own page saying why
};

// `userLoad`: the user's navigation still showing; `typed`: what the user
// asked for, as given, "" for another's.
TFailedLoadPage FailedLoadPage(TLoadError error, bool userLoad, const std::string& typed,
                               bool ownAddress);

}  // namespace yikes
