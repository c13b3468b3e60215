#include "page/PrintDialog.h"

#include <string>

#include "core/AddressHost.h"

namespace yikes {

TPrintDialog::TPrintDialog(TWebBrowser& browser) : Browser_(browser) {}

TPrintDialog::~TPrintDialog() { Close(); }

void TPrintDialog::Show() {
  if (Open_) {
    Open_->present();
    return;
  }
  const char* uri = webkit_web_view_get_uri(Browser_.View());
  const std::string host = uri ? AddressHost(uri) : "";
  auto dialog = std::make_unique<Gtk::PrintUnixDialog>(host.empty() ? "Печать страницы"
                                                                    : "Печать страницы " + host);
  // Never modal: the window it stands over must stay free to close.
  dialog->set_modal(false);
  GtkWidget* top = gtk_widget_get_toplevel(Browser_.Widget());
  if (GTK_IS_WINDOW(top)) gtk_window_set_transient_for(GTK_WINDOW(dialog->gobj()), GTK_WINDOW(top));
  // What the engine lays out itself, as its own dialog offers; no preview.
  dialog->set_manual_capabilities(
      Gtk::PRINT_CAPABILITY_NUMBER_UP | Gtk::PRINT_CAPABILITY_NUMBER_UP_LAYOUT |
      Gtk::PRINT_CAPABILITY_PAGE_SET | Gtk::PRINT_CAPABILITY_REVERSE |
      Gtk::PRINT_CAPABILITY_COPIES | Gtk::PRINT_CAPABILITY_COLLATE | Gtk::PRINT_CAPABILITY_SCALE);
  dialog->set_embed_page_setup(true);
  if (Settings_) dialog->set_settings(Settings_);
  if (Setup_) dialog->set_page_setup(Setup_);
  dialog->signal_response().connect(
      [this](int response) { Guarded(Browser_.Route(), [&] { Answered(response); }); });
  Open_ = std::move(dialog);
  Open_->show();
}

void TPrintDialog::Answered(int response) {
  if (!Open_) return;
  if (response == Gtk::RESPONSE_OK) {
    Settings_ = Open_->get_settings();
    Setup_ = Open_->get_page_setup();
  }
  // Out of its own signal handler before it goes.
  Close();
  if (response == Gtk::RESPONSE_OK)
    Browser_.Print(Settings_ ? Settings_->gobj() : nullptr, Setup_ ? Setup_->gobj() : nullptr);
}

void TPrintDialog::Close() {
  if (!Open_) return;
  Open_->hide();
  Closing_.Add(std::move(Open_));
}

}  // namespace yikes
