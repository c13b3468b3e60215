#include "browser/FileDownload.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <gtkmm.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

#include "core/DownloadText.h"
#include "core/FileName.h"
#include "support/ErrorBox.h"

namespace yikes {

namespace {

// "name (n).ext" beside "name.ext".
std::string Numbered(const std::string& path, int n) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const size_t cut = dot != std::string::npos && dot > slash + 1 ? dot : path.size();
  return path.substr(0, cut) + " (" + std::to_string(n) + ")" + path.substr(cut);
}

[[noreturn]] void ThrowSaveError(const std::string& path, int error) {
  throw std::runtime_error("Не удалось сохранить файл «" + path + "»: " + g_strerror(error));
}

// Puts a finished part file at the chosen path. Without the user's word no
// file there is replaced: a name taken meanwhile gets a number.
std::string Place(const std::string& part, const TSaveChoice& choice) {
  if (choice.Overwrite) {
    if (g_rename(part.c_str(), choice.Path.c_str()) != 0) ThrowSaveError(choice.Path, errno);
    return choice.Path;
  }
  for (int n = 0; n < 100; ++n) {
    const std::string target = n == 0 ? choice.Path : Numbered(choice.Path, n);
    if (renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
      return target;
    if (errno == EEXIST) continue;
    // A file system without that kind of rename: a new link fails just the same
    // on a taken name.
    if (link(part.c_str(), target.c_str()) == 0) {
      g_unlink(part.c_str());
      return target;
    }
    if (errno != EEXIST) ThrowSaveError(choice.Path, errno);
  }
  ThrowSaveError(choice.Path, EEXIST);
}

// The download whose save question is open, if any.
TFileDownload* Asking = nullptr;

// Why a transfer failed, as the user can act on it.
std::string Reason(const GError* error) {
  std::string reason = "загрузка не удалась";
  if (error != nullptr && error->domain == WEBKIT_DOWNLOAD_ERROR) {
    if (error->code == WEBKIT_DOWNLOAD_ERROR_NETWORK) reason = "связь с сайтом прервалась";
    if (error->code == WEBKIT_DOWNLOAD_ERROR_DESTINATION) reason = "файл не удалось записать";
  }
  if (error != nullptr && error->message != nullptr && *error->message != '\0')
    reason += std::string(" (") + error->message + ")";
  return reason;
}

}  // namespace

// The engine writes into a part file of ours beside the chosen path, so that
// a failure removes only that, and the file appears under its name only once
// complete.
TFileDownload::TFileDownload(WebKitDownload* download, TSaveChooser chooser,
                             std::function<void(std::exception_ptr)> onError,
                             std::function<void(std::shared_ptr<TFileDownload>)> placed)
    : Download_(WEBKIT_DOWNLOAD(g_object_ref(download))),
      Chooser_(std::move(chooser)),
      OnError_(std::move(onError)),
      Placed_(std::move(placed)) {
  WebKitURIRequest* request = webkit_download_get_request(download);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  Site_ = SiteOf(uri ? uri : "");
  // data: and the like come from the page that made them.
  WebKitWebView* view = webkit_download_get_web_view(download);
  const char* page = view ? webkit_web_view_get_uri(view) : nullptr;
  if (Site_.empty() && page != nullptr) Site_ = SiteOf(page);
}

TFileDownload::~TFileDownload() {
  if (Asking == this) Asking = nullptr;
  if (!Ended_)
    for (gulong id : Ids_)
      if (id) g_signal_handler_disconnect(Download_, id);
  g_object_unref(Download_);
}

void TFileDownload::Start() {
  Self_ = shared_from_this();
  Ids_[0] = g_signal_connect(Download_, "decide-destination", G_CALLBACK(Decide), this);
  Ids_[1] = g_signal_connect(Download_, "failed", G_CALLBACK(Failed), this);
  Ids_[2] = g_signal_connect(Download_, "finished", G_CALLBACK(Finished), this);
}

uint64_t TFileDownload::Received() const {
  return webkit_download_get_received_data_length(Download_);
}

uint64_t TFileDownload::Total() const {
  WebKitURIResponse* response = webkit_download_get_response(Download_);
  return response ? webkit_uri_response_get_content_length(response) : 0;
}

gboolean TFileDownload::Decide(WebKitDownload* download, gchar* suggested, gpointer p) noexcept {
  auto* job = static_cast<TFileDownload*>(p);
  try {
    if (job->State_ != TState::Asking) return TRUE;
    // A page cannot stack questions on the user: one at a time, the rest
    // refused.
    if (Asking != nullptr) {
      job->Cancel();
      return TRUE;
    }
    Asking = job;
    job->Deciding_ = true;
    // Where the file comes from after any redirect, not the link's site.
    WebKitURIResponse* response = webkit_download_get_response(download);
    const char* from = response ? webkit_uri_response_get_uri(response) : nullptr;
    if (std::string site = SiteOf(from ? from : ""); !site.empty()) job->Site_ = site;
    WebKitWebView* view = webkit_download_get_web_view(download);
    std::shared_ptr<TFileDownload> self = job->shared_from_this();
    // The engine waits, data held back, until the answer comes.
    job->Chooser_(view ? GTK_WIDGET(view) : nullptr, SafeFileName(suggested ? suggested : ""),
                  job->Site_, [self](std::optional<TSaveChoice> choice) { self->Answer(choice); });
  } catch (...) {
    job->Report();
    job->Answer(std::nullopt);
  }
  return TRUE;
}

void TFileDownload::Answer(const std::optional<TSaveChoice>& choice) noexcept {
  if (!Deciding_) return;
  Deciding_ = false;
  if (Asking == this) Asking = nullptr;
  if (Ended_ || State_ != TState::Asking) return;
  try {
    // No place, or a file there that the user did not agree to replace.
    if (!choice || !g_path_is_absolute(choice->Path.c_str()) ||
        (!choice->Overwrite && g_file_test(choice->Path.c_str(), G_FILE_TEST_EXISTS))) {
      Cancel();
      return;
    }
    Choice_ = *choice;
    Path_ = choice->Path;
    const size_t slash = choice->Path.rfind('/');
    // Room in the name for the part file's suffix.
    std::string pattern = choice->Path.substr(0, slash + 1) +
                          Utf8Prefix(choice->Path.substr(slash + 1), 200) + ".XXXXXX.part";
    const int fd = g_mkstemp_full(pattern.data(), O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) ThrowSaveError(choice->Path, errno);
    close(fd);
    Part_ = pattern;
    gchar* uri = g_filename_to_uri(Part_.c_str(), nullptr, nullptr);
    if (uri == nullptr) ThrowSaveError(choice->Path, EINVAL);
    // The part file is ours to write over.
    webkit_download_set_allow_overwrite(Download_, TRUE);
    webkit_download_set_destination(Download_, uri);
    g_free(uri);
    State_ = TState::Running;
    if (Placed_) Placed_(shared_from_this());
  } catch (...) {
    Report();
    Cancel();
  }
}

void TFileDownload::Cancel() noexcept {
  if (Ended_ || (State_ != TState::Asking && State_ != TState::Running)) return;
  // The engine may say it is over from within the call.
  std::shared_ptr<TFileDownload> keep = weak_from_this().lock();
  Discard();
  webkit_download_cancel(Download_);
  SetState(TState::Cancelled);
}

void TFileDownload::Abandon() noexcept {
  OnChange = nullptr;
  Placed_ = nullptr;
  OnError_ = nullptr;
  Cancel();
}

void TFileDownload::SetState(TState state) noexcept {
  State_ = state;
  try {
    if (OnChange) OnChange();
  } catch (...) {
    Report();
  }
}

void TFileDownload::Failed(WebKitDownload*, GError* error, gpointer p) noexcept {
  auto* job = static_cast<TFileDownload*>(p);
  job->Discard();
  if (job->State_ == TState::Cancelled) return;
  if (error != nullptr &&
      g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
    job->SetState(TState::Cancelled);
    return;
  }
  job->Failure_ = Reason(error);
  job->SetState(TState::Failed);
}

void TFileDownload::Finished(WebKitDownload* download, gpointer p) noexcept {
  auto* job = static_cast<TFileDownload*>(p);
  job->Ended_ = true;
  for (gulong& id : job->Ids_) g_signal_handler_disconnect(download, id);
  if (job->State_ == TState::Running) {
    try {
      job->Path_ = Place(job->Part_, job->Choice_);
      job->Part_.clear();
      job->SetState(TState::Done);
    } catch (const std::exception& e) {
      job->Report();
      job->Discard();
      job->Failure_ = e.what();
      job->SetState(TState::Failed);
    } catch (...) {
      job->Report();
      job->Discard();
      job->Failure_ = "файл не удалось сохранить";
      job->SetState(TState::Failed);
    }
  } else if (job->State_ == TState::Asking) {
    // Over before the answer: nothing to show for it.
    job->State_ = TState::Cancelled;
  }
  // An answer still to come keeps the job alive through its own reference.
  job->Self_.reset();
}

void TFileDownload::Discard() noexcept {
  if (Part_.empty()) return;
  g_unlink(Part_.c_str());
  // The engine writes beside the destination under a name of its own until
  // the end; gone with the part file, whether the engine is still there to
  // remove it or not.
  g_unlink((Part_ + ".wkdownload").c_str());
  Part_.clear();
}

void TFileDownload::Report() noexcept {
  try {
    if (OnError_)
      OnError_(std::current_exception());
    else
      ShowErrorBox(std::current_exception());
  } catch (...) {
    ShowErrorBox(std::current_exception());
  }
}

void ShowSaveDialog(GtkWidget* parent, const std::string& suggestedName, const std::string& site,
                    TSaveAnswer answer) {
  auto* dialog = new Gtk::FileChooserDialog(SaveQuestionTitle(suggestedName, site),
                                            Gtk::FILE_CHOOSER_ACTION_SAVE);
  if (parent != nullptr) {
    GtkWidget* top = gtk_widget_get_toplevel(parent);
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
  dialog->set_current_name(suggestedName);
  dialog->signal_response().connect([dialog, answer](int response) noexcept {
    std::optional<TSaveChoice> choice;
    try {
      if (response == Gtk::RESPONSE_ACCEPT) {
        const std::string path = dialog->get_filename();
        if (!path.empty())
          choice = TSaveChoice{path, g_file_test(path.c_str(), G_FILE_TEST_EXISTS) != FALSE};
      }
      dialog->hide();
      Glib::signal_idle().connect_once([dialog]() noexcept { delete dialog; });
    } catch (...) {
      ShowErrorBox(std::current_exception());
      choice.reset();
    }
    Guarded([&] { answer(choice); });
  });
  dialog->show();
}

std::shared_ptr<TFileDownload> SaveFileDownload(
    WebKitDownload* download, TSaveChooser chooser, std::function<void(std::exception_ptr)> onError,
    std::function<void(std::shared_ptr<TFileDownload>)> placed) {
  auto job = std::make_shared<TFileDownload>(download, std::move(chooser), std::move(onError),
                                             std::move(placed));
  job->Start();
  return job;
}

}  // namespace yikes
