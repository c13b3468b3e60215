#pragma once
// Saving what the engine cannot show: the user picks the place first, and
// nothing is written before that; a cancelled or failed download leaves no
// file behind.
#include <webkit2/webkit2.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace yikes {

struct TSaveChoice {
  std::string Path;        // absolute
  bool Overwrite = false;  // the user agreed to replace an existing file
};

// Answers once: a place, or nothing for "cancel".
using TSaveAnswer = std::function<void(std::optional<TSaveChoice>)>;
// Asks where to save a file offered under `suggestedName` (a bare file name);
// may answer later. `parent` is the window the question belongs to, or null.
using TSaveChooser =
    std::function<void(GtkWidget* parent, const std::string& suggestedName, TSaveAnswer answer)>;

// The toolkit's save dialog, modal to `parent`'s window.
void ShowSaveDialog(GtkWidget* parent, const std::string& suggestedName, TSaveAnswer answer);

// Takes care of one download until it ends: asks `chooser` for the place,
// over the download's view, and cleans up after a failure. Owns itself.
void SaveFileDownload(WebKitDownload* download, TSaveChooser chooser,
                      std::function<void(std::exception_ptr)> onError);

}  // namespace yikes
