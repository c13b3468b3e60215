/*
 * Turns a page's request for files into a non-blocking native dialog and passes the user's choice
 * back to the engine. Show builds the dialog and returns at once; the answer arrives later through
 * Responded, which runs Answer under the browser's error route. Request_ is the shared state: set
 * while an answer is owed, and emptied by whichever of Answer or Close comes first, so the request
 * is settled once.
 */
#include "page/FileChooser.h"

#include <string>
#include <utility>
#include <vector>

#include "core/AddressHost.h"
#include "core/FileChoice.h"
#include "core/GLibHolders.h"
#include "support/ErrorRoute.h"

namespace yikes {

TFileChooser::TFileChooser(TWebBrowser& browser) : Browser_(browser) {}

TFileChooser::~TFileChooser() {
  Close();
  // Close only hides the dialog, and does nothing once the request is answered, so the handler and
  // the dialog are let go here.
  Response_.Disconnect();
  if (Dialog_) gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(Dialog_.Get()));
}

void TFileChooser::Show(WebKitFileChooserRequest* request) {
  if (Open()) {
    webkit_file_chooser_request_cancel(request);
    return;
  }
  const bool multiple = webkit_file_chooser_request_get_select_multiple(request);
  const char* uri = webkit_web_view_get_uri(Browser_.View());
  GtkWidget* top = gtk_widget_get_toplevel(Browser_.Widget());
  // The toolkit would note the chosen files in the desktop's recent list,
  // which outlives the run.
  g_object_set(gtk_widget_get_settings(top), "gtk-recent-files-enabled", FALSE, nullptr);
  // The last dialog may still be here, hidden. Its handler goes first, so nothing it emits while
  // being destroyed can reach Answer with the new request.
  Response_.Disconnect();
  if (Dialog_) gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(Dialog_.Get()));
  Dialog_ = TObjectRef<GtkFileChooserNative>::Adopt(
      gtk_file_chooser_native_new(FileChooserTitle(uri ? AddressHost(uri) : "", multiple).c_str(),
                                  GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr,
                                  GTK_FILE_CHOOSER_ACTION_OPEN, "Выбрать", "Отмена"));
  auto* dialog = GTK_NATIVE_DIALOG(Dialog_.Get());
  auto* chooser = GTK_FILE_CHOOSER(Dialog_.Get());
  gtk_native_dialog_set_modal(dialog, FALSE);
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // Not the program's working folder, which means nothing to the user.
  gtk_file_chooser_set_current_folder(chooser, g_get_home_dir());
  // The types the field accepts first, and all files beside them, as the
  // field's list is only the page's wish.
  if (GtkFileFilter* accepted = webkit_file_chooser_request_get_mime_types_filter(request)) {
    if (gtk_file_filter_get_name(accepted) == nullptr)
      gtk_file_filter_set_name(accepted, "Файлы, что просит страница");
    gtk_file_chooser_add_filter(chooser, accepted);
    GtkFileFilter* all = gtk_file_filter_new();
    gtk_file_filter_set_name(all, "Все файлы");
    gtk_file_filter_add_pattern(all, "*");
    gtk_file_chooser_add_filter(chooser, all);
  }
  // From here Open() is true, so this comes before the dialog is shown and can respond.
  Request_ = TObjectRef<WebKitFileChooserRequest>(request);
  Response_ = TSignalConnection(Dialog_.Get(), "response", G_CALLBACK(Responded), this);
  gtk_native_dialog_show(dialog);
}

void TFileChooser::Responded(GtkNativeDialog*, gint response, gpointer self) noexcept {
  auto* chooser = static_cast<TFileChooser*>(self);
  Guarded(chooser->Browser_.Route(), [&] { chooser->Answer(response); });
}

void TFileChooser::Answer(gint response) {
  const TObjectRef<WebKitFileChooserRequest> request = std::exchange(Request_, {});
  if (!request) return;
  std::vector<std::string> paths;
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(Dialog_.Get()));
    for (GSList* f = files; f != nullptr; f = f->next) {
      // A file with no local path gives null and is skipped; if none is left, the request is
      // cancelled below.
      if (const TGString path(g_file_get_path(G_FILE(f->data))); path) paths.push_back(path.Str());
    }
    g_slist_free_full(files, g_object_unref);
  }
  if (paths.empty()) {
    webkit_file_chooser_request_cancel(request.Get());
    return;
  }
  std::vector<const char*> list;
  // The pointers borrow from `paths`, which must stay unchanged until the call below. The engine
  // finds the end by the null: two files make three entries.
  for (const std::string& path : paths) list.push_back(path.c_str());
  list.push_back(nullptr);
  webkit_file_chooser_request_select_files(request.Get(), list.data());
}

void TFileChooser::Close() {
  if (!Open()) return;
  webkit_file_chooser_request_cancel(std::exchange(Request_, {}).Get());
  if (Dialog_) gtk_native_dialog_hide(GTK_NATIVE_DIALOG(Dialog_.Get()));
}

}  // namespace yikes
