#pragma once
// A page's file field asks for files: the desktop's file chooser (GTK's own,
// or the desktop's through its portal), titled with the page's site, for one
// file or several as the field takes them, the field's types offered first.
// Never modal, so the window behind stays free; going elsewhere or closing
// the page cancels it. Cancelled, the field keeps what it had. One at a
// time: a request while one is open is cancelled. Which requests come here
// at all is the browser's call (its chooser gate). The toolkit's list of
// recently used files is kept off: the run leaves no trace of the files.
//
// In:    the requests the browser hands on; the user's answer.
// State: the open chooser and its request.
// Out:   the chosen files, or the cancel, to the request; once.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "browser/WebBrowser.h"
#include "support/ObjectRef.h"
#include "support/SignalConnection.h"

namespace yikes {

class TFileChooser {
 public:
  explicit TFileChooser(TWebBrowser& browser);
  // An open chooser is cancelled.
  ~TFileChooser();
  TFileChooser(const TFileChooser&) = delete;
  TFileChooser& operator=(const TFileChooser&) = delete;

  // Asks the user for the request's files.
  void Show(WebKitFileChooserRequest* request);
  // Cancels the open chooser's request for the user, who has gone elsewhere.
  void Close();
  // Whether a chooser is open.
  bool Open() const { return static_cast<bool>(Request_); }

 private:
  static void Responded(GtkNativeDialog* dialog, gint response, gpointer self) noexcept;
  void Answer(gint response);

  TWebBrowser& Browser_;
  // Kept after it closes until the next one: never dropped from within its
  // own signal.
  TObjectRef<GtkFileChooserNative> Dialog_;
  TSignalConnection Response_;
  TObjectRef<WebKitFileChooserRequest> Request_;
};

}  // namespace yikes
