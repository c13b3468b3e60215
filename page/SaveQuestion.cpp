/*
 * Builds a GTK save dialog, shows it and returns at once; the answer arrives later through the
 * callback. Until then the response handler's shared holder keeps the dialog alive. On a response
 * the handler works out the choice, hides the dialog, hands it to the process bin and then calls
 * back.
 */
#include "page/SaveQuestion.h"

#include <gtkmm.h>

#include <memory>
#include <optional>

#include "core/DownloadText.h"
#include "support/DeleteLater.h"
#include "support/ErrorRoute.h"

namespace yikes {

void ShowSaveDialog(GtkWidget* parent, const TSaveOffer& offer, TSaveAnswer answer) {
  auto owned = std::make_unique<Gtk::FileChooserDialog>(SaveQuestionTitle(offer.Name, offer.Site),
                                                        Gtk::FILE_CHOOSER_ACTION_SAVE);
  // Stays valid after ownership moves into the shared holder below, since only the owner changes.
  Gtk::FileChooserDialog* dialog = owned.get();
  // A header bar or a window manager may show no title: the body says it.
  auto* about = Gtk::make_managed<Gtk::Label>(
      SaveQuestionText(offer.Name, offer.Type, offer.Size, offer.Site));
  about->set_name("SaveQuestionText");
  about->set_xalign(0);
  about->set_line_wrap(true);
  about->set_margin_start(12);
  about->set_margin_end(12);
  about->set_margin_top(8);
  about->set_margin_bottom(4);
  dialog->get_content_area()->pack_start(*about, Gtk::PACK_SHRINK);
  // Packed last, the label would sit below the file chooser; this moves it to the top.
  dialog->get_content_area()->reorder_child(*about, 0);
  about->show();
  if (parent != nullptr) {
    GtkWidget* top = gtk_widget_get_toplevel(parent);
    // For a widget not inside any window, GTK returns its topmost ancestor, which need not be a
    // window.
    if (GTK_IS_WINDOW(top) && gtk_widget_is_toplevel(top))
      gtk_window_set_transient_for(GTK_WINDOW(dialog->gobj()), GTK_WINDOW(top));
  }
  dialog->set_modal(true);
  dialog->add_button("_Отмена", Gtk::RESPONSE_CANCEL);
  dialog->add_button("_Сохранить", Gtk::RESPONSE_ACCEPT);
  dialog->set_default_response(Gtk::RESPONSE_ACCEPT);
  // Replacing a file takes the user's explicit word, asked by the dialog.
  dialog->set_do_overwrite_confirmation(true);
  const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  dialog->set_current_folder(downloads != nullptr && g_file_test(downloads, G_FILE_TEST_IS_DIR)
                                 ? std::string(downloads)
                                 : Glib::get_home_dir());
  dialog->set_current_name(offer.Name);
  // The dialog owns itself while up: its answer hands it to the bin.
  auto self = std::make_shared<std::unique_ptr<Gtk::FileChooserDialog>>(std::move(owned));
  dialog->signal_response().connect([dialog, self, answer](int response) noexcept {
    // Stays empty on cancel, on closing, without a path or after an error; the callback hears of
    // it all the same.
    std::optional<TSaveChoice> choice;
    Guarded([&] {
      if (response == Gtk::RESPONSE_ACCEPT) {
        const std::string path = dialog->get_filename();
        if (!path.empty())
          choice = TSaveChoice{path, g_file_test(path.c_str(), G_FILE_TEST_EXISTS) != FALSE};
      }
    });
    dialog->hide();
    // Breaks the ownership cycle of dialog, handler and holder; deletion waits because this signal
    // is still running.
    DeleteLater(std::move(*self));
    Guarded([&] { answer(choice); });
  });
  dialog->show();
}

}  // namespace yikes
