#include "browser/FileChooserGate.h"

#include <glib.h>

namespace yikes {

void TFileChooserGate::Ask(WebKitFileChooserRequest* request, IPagePrompts& page) {
  if (!Grant_.Take()) {
    webkit_file_chooser_request_cancel(request);
    return;
  }
  // Cancelled on the way out unless the room took it: the page's field
  // must not wait on a request nobody answers.
  struct TUntaken {
    WebKitFileChooserRequest* Request;
    ~TUntaken() {
      if (Request != nullptr) webkit_file_chooser_request_cancel(Request);
    }
  } untaken{request};
  page.FilesAsked(request);
  untaken.Request = nullptr;
}

}  // namespace yikes
