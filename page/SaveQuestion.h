#pragma once
// The question where to save a download: the toolkit's save dialog.
#include <gtk/gtk.h>

#include <string>

#include "browser/FileDownload.h"

namespace yikes {

// The toolkit's save dialog, modal to `parent`'s window, titled with the
// file and its site and saying in its body what the file is and where it
// comes from, in the user's downloads folder; replacing a file takes the
// user's word. A TSaveChooser.
void ShowSaveDialog(GtkWidget* parent, const TSaveOffer& offer, TSaveAnswer answer);

}  // namespace yikes
