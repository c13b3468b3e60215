/*
 * Shows a GTK colour dialog for one WebKit request at a time and gives that request a single
 * answer. Show builds the dialog and connects the signals; Responded, Finished and Close all lead
 * into End, which takes the request out of Request_ before answering it and then hides the dialog.
 * A set Request_ is what marks the chooser as open, since the hidden dialog stays until the next
 * Show or the destructor.
 */
#include "page/ColorChooser.h"

#include <utility>

#include "core/AddressHost.h"
#include "core/FileChoice.h"
#include "support/ErrorRoute.h"

namespace yikes {

TColorChooser::~TColorChooser() {
  // Answers the open request while the dialog still exists. The handlers go next, so that
  // destroying the dialog cannot call back into this object.
  Close();
  Response_.Disconnect();
  HideOnDelete_.Disconnect();
  if (Dialog_ != nullptr) gtk_widget_destroy(Dialog_);
}

void TColorChooser::Show(WebKitColorChooserRequest* request) {
  if (Request_) {
    webkit_color_chooser_request_cancel(request);
    return;
  }
  // The previous dialog is destroyed here, outside its own signals, and its handlers are
  // disconnected while it still exists.
  Response_.Disconnect();
  HideOnDelete_.Disconnect();
  if (Dialog_ != nullptr) gtk_widget_destroy(std::exchange(Dialog_, nullptr));
  // Null when the view has no address yet; the title is then made from an empty host.
  const char* uri = webkit_web_view_get_uri(Browser_.View());
  GtkWidget* top = gtk_widget_get_toplevel(Browser_.Widget());
  Dialog_ = gtk_color_chooser_dialog_new(ColorChooserTitle(uri ? AddressHost(uri) : "").c_str(),
                                         GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr);
  // The toolkit's labels speak Russian only under a Russian locale; the
  // program's own buttons always do.
  const std::pair<gint, const char*> buttons[] = {{GTK_RESPONSE_CANCEL, "Отмена"},
                                                  {GTK_RESPONSE_OK, "Выбрать"}};
  for (const auto& [response, label] : buttons)
    if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(Dialog_), response))
      gtk_button_set_label(GTK_BUTTON(button), label);
  gtk_window_set_modal(GTK_WINDOW(Dialog_), FALSE);
  GdkRGBA color;
  webkit_color_chooser_request_get_rgba(request, &color);
  gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(Dialog_), FALSE);
  gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(Dialog_), &color);
  // Kept until End, which answers long after this call has returned.
  Request_ = TObjectRef<WebKitColorChooserRequest>(request);
  Response_ = TSignalConnection(Dialog_, "response", G_CALLBACK(Responded), this);
  // Closed by its window's button or Escape, it is kept for End to hide.
  HideOnDelete_ =
      TSignalConnection(Dialog_, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
  Finished_ = TSignalConnection(request, "finished", G_CALLBACK(Finished), this);
  gtk_window_present(GTK_WINDOW(Dialog_));
}

void TColorChooser::Responded(GtkDialog*, gint response, gpointer self) noexcept {
  auto* chooser = static_cast<TColorChooser*>(self);
  Guarded(chooser->Browser_.Route(), [&] { chooser->End(response == GTK_RESPONSE_OK); });
}

void TColorChooser::Finished(WebKitColorChooserRequest*, gpointer self) noexcept {
  // The page ended it (the field went): nothing to answer.
  auto* chooser = static_cast<TColorChooser*>(self);
  Guarded(chooser->Browser_.Route(), [&] {
    // Emptied first, so that End finds no request to cancel and just hides the dialog.
    chooser->Request_ = {};
    chooser->End(false);
  });
}

void TColorChooser::End(bool chosen) {
  // Disconnected before the answer, because finishing or cancelling a request emits "finished",
  // which would enter End again through Finished.
  Finished_.Disconnect();
  // Leaves Request_ empty, so a later End, such as Close after the user's answer, has nothing to
  // answer twice.
  if (const TObjectRef<WebKitColorChooserRequest> request = std::exchange(Request_, {})) {
    if (chosen) {
      GdkRGBA color;
      gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(Dialog_), &color);
      webkit_color_chooser_request_set_rgba(request.Get(), &color);
      webkit_color_chooser_request_finish(request.Get());
    } else {
      webkit_color_chooser_request_cancel(request.Get());
    }
  }
  if (Dialog_ != nullptr) gtk_widget_hide(Dialog_);
}

void TColorChooser::Close() { End(false); }

}  // namespace yikes
