#include "browser/FileDownload.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

#include "core/DownloadText.h"
#include "core/FileName.h"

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
std::string PutInPlace(const std::string& part, const TSaveChoice& choice) {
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
TFileDownload::TFileDownload(WebKitDownload* download, TSaveChooser chooser, TErrorRoute onError,
                             std::function<void(std::shared_ptr<TFileDownload>)> placed)
    : Download_(download),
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
}

void TFileDownload::Start() {
  Self_ = shared_from_this();
  Decide_ = TSignalConnection(Download_.Get(), "decide-destination", G_CALLBACK(Decide), this);
  Failed_ = TSignalConnection(Download_.Get(), "failed", G_CALLBACK(Failed), this);
  Finished_ = TSignalConnection(Download_.Get(), "finished", G_CALLBACK(Finished), this);
}

uint64_t TFileDownload::Received() const {
  return webkit_download_get_received_data_length(Download_.Get());
}

uint64_t TFileDownload::Total() const {
  WebKitURIResponse* response = webkit_download_get_response(Download_.Get());
  return response ? webkit_uri_response_get_content_length(response) : 0;
}

gboolean TFileDownload::Decide(WebKitDownload*, gchar* suggested, gpointer p) noexcept {
  auto* job = static_cast<TFileDownload*>(p);
  bool asked = false;
  Guarded(job->OnError_, [&] {
    job->Ask(suggested);
    asked = true;
  });
  if (!asked) job->Answer(std::nullopt);
  return TRUE;
}

void TFileDownload::Ask(const char* suggested) {
  if (State_ != TState::Asking) return;
  // A page cannot stack questions on the user: one at a time, the rest
  // refused.
  if (Asking != nullptr) {
    Cancel();
    return;
  }
  Asking = this;
  Deciding_ = true;
  // Where the file comes from after any redirect, not the link's site.
  WebKitURIResponse* response = webkit_download_get_response(Download_.Get());
  const char* from = response ? webkit_uri_response_get_uri(response) : nullptr;
  if (std::string site = SiteOf(from ? from : ""); !site.empty()) Site_ = site;
  WebKitWebView* view = webkit_download_get_web_view(Download_.Get());
  std::shared_ptr<TFileDownload> self = shared_from_this();
  // The engine waits, data held back, until the answer comes.
  Chooser_(view ? GTK_WIDGET(view) : nullptr, SafeFileName(suggested ? suggested : ""), Site_,
           [self](std::optional<TSaveChoice> choice) { self->Answer(choice); });
}

void TFileDownload::Answer(const std::optional<TSaveChoice>& choice) noexcept {
  if (!Deciding_) return;
  Deciding_ = false;
  if (Asking == this) Asking = nullptr;
  if (Ended_ || State_ != TState::Asking) return;
  bool placed = false;
  Guarded(OnError_, [&] {
    // No place, or a file there that the user did not agree to replace.
    if (!choice || !g_path_is_absolute(choice->Path.c_str()) ||
        (!choice->Overwrite && g_file_test(choice->Path.c_str(), G_FILE_TEST_EXISTS)))
      return;
    Place(*choice);
    placed = true;
  });
  if (!placed) Cancel();
}

void TFileDownload::Place(const TSaveChoice& choice) {
  Choice_ = choice;
  Path_ = choice.Path;
  const size_t slash = choice.Path.rfind('/');
  // Room in the name for the part file's suffix.
  std::string pattern = choice.Path.substr(0, slash + 1) +
                        Utf8Prefix(choice.Path.substr(slash + 1), 200) + ".XXXXXX.part";
  const int fd = g_mkstemp_full(pattern.data(), O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0) ThrowSaveError(choice.Path, errno);
  close(fd);
  Part_ = pattern;
  gchar* uri = g_filename_to_uri(Part_.c_str(), nullptr, nullptr);
  if (uri == nullptr) ThrowSaveError(choice.Path, EINVAL);
  // The part file is ours to write over.
  webkit_download_set_allow_overwrite(Download_.Get(), TRUE);
  webkit_download_set_destination(Download_.Get(), uri);
  g_free(uri);
  State_ = TState::Running;
  if (Placed_) Placed_(shared_from_this());
}

void TFileDownload::Cancel() noexcept {
  if (Ended_ || (State_ != TState::Asking && State_ != TState::Running)) return;
  // The engine may say it is over from within the call.
  std::shared_ptr<TFileDownload> keep = weak_from_this().lock();
  Discard();
  webkit_download_cancel(Download_.Get());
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
  Guarded(OnError_, [this] {
    if (OnChange) OnChange();
  });
}

void TFileDownload::Failed(WebKitDownload*, GError* error, gpointer p) noexcept {
  auto* job = static_cast<TFileDownload*>(p);
  job->Discard();
  if (job->State_ == TState::Cancelled) return;
  job->Fail(error);
}

void TFileDownload::Fail(const GError* error) noexcept {
  if (error != nullptr &&
      g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
    SetState(TState::Cancelled);
    return;
  }
  // Failed, whether or not its reason can be told.
  Guarded(OnError_, [&] { Failure_ = Reason(error); });
  SetState(TState::Failed);
}

void TFileDownload::Finished(WebKitDownload*, gpointer p) noexcept {
  auto* job = static_cast<TFileDownload*>(p);
  job->Ended_ = true;
  job->Decide_.Disconnect();
  job->Failed_.Disconnect();
  // Its own handler is running: it goes with the job.
  Guarded(job->OnError_, [job] { job->Finish(); });
  if (job->State_ == TState::Running) {
    // The file could not be put in place.
    job->Discard();
    job->SetState(TState::Failed);
  }
  // An answer still to come keeps the job alive through its own reference.
  job->Self_.reset();
}

void TFileDownload::Finish() {
  if (State_ == TState::Running) {
    Failure_ = "файл не удалось сохранить";
    try {
      Path_ = PutInPlace(Part_, Choice_);
    } catch (const std::exception& e) {
      Failure_ = e.what();
      throw;
    }
    Part_.clear();
    SetState(TState::Done);
  } else if (State_ == TState::Asking) {
    // Over before the answer: nothing to show for it.
    State_ = TState::Cancelled;
  }
}

void TFileDownload::Discard() noexcept {
  if (Part_.empty()) return;
  g_unlink(Part_.c_str());
  // The engine writes beside the destination under a name of its own until
  // the end; gone with the part file, whether the engine is still there to
  // remove it or not.
  Guarded(OnError_, [this] { g_unlink((Part_ + ".wkdownload").c_str()); });
  Part_.clear();
}

std::shared_ptr<TFileDownload> SaveFileDownload(
    WebKitDownload* download, TSaveChooser chooser, TErrorRoute onError,
    std::function<void(std::shared_ptr<TFileDownload>)> placed) {
  auto job = std::make_shared<TFileDownload>(download, std::move(chooser), std::move(onError),
                                             std::move(placed));
  job->Start();
  return job;
}

}  // namespace yikes
