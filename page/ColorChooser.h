#pragma once
// A page's colour field asks for a colour: the toolkit's colour chooser,
// titled with the page's site and its buttons in Russian, in place of the
// engine's own, which names no site. Never modal, so the window behind stays
// free; going elsewhere, closing the page or the page dropping its request
// closes it. One at a time: a request while one is open is cancelled.
//
// In:    the requests the browser hands on; the user's answer; the request
//        finished by the page.
// State: the open chooser and its request.
// Out:   the chosen colour, or the cancel, to the request; once.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "browser/WebBrowser.h"
#include "support/ObjectRef.h"
#include "support/SignalConnection.h"

namespace yikes {

class TColorChooser {
 public:
  explicit TColorChooser(TWebBrowser& browser) : Browser_(browser) {}
  // An open chooser is cancelled.
  ~TColorChooser();
  TColorChooser(const TColorChooser&) = delete;
  TColorChooser& operator=(const TColorChooser&) = delete;

  // Asks the user for the request's colour.
  void Show(WebKitColorChooserRequest* request);
  // Cancels the open chooser's request for the user, who has gone elsewhere.
  void Close();
  // The open chooser, or null.
  GtkWidget* Window() const { return Request_ ? Dialog_ : nullptr; }

 private:
  static void Responded(GtkDialog*, gint response, gpointer self) noexcept;
  static void Finished(WebKitColorChooserRequest*, gpointer self) noexcept;
  // Ends the request with the user's colour, or cancelled; closes the
  // chooser.
  void End(bool chosen);

  TWebBrowser& Browser_;
  // Kept hidden after it closes until the next one: never destroyed from
  // within its own signal.
  GtkWidget* Dialog_ = nullptr;
  TSignalConnection Response_;
  TSignalConnection HideOnDelete_;
  TSignalConnection Finished_;
  TObjectRef<WebKitColorChooserRequest> Request_;
};

}  // namespace yikes
