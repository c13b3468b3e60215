#pragma once
// The question where to save a download: the toolkit's save dialog.
#include <gtk/gtk.h>

#include <string>

#include "browser/FileDownload.h"

namespace yikes {

// The toolkit's save dialog, modal to `parent`'s window, titled with the
// file and its site, in the user's downloads folder; replacing a file takes
// the user's word. A TSaveChooser.
void ShowSaveDialog(GtkWidget* parent, const std::string& suggestedName, const std::string& site,
                    TSaveAnswer answer);

}  // namespace yikes
