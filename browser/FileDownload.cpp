#include "browser/FileDownload.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <stdio.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "browser/EngineContext.h"
#include "core/DownloadText.h"
#include "core/FileName.h"
#include "core/GLibHolders.h"

namespace yikes {

namespace {

// "name (n).ext" beside "name.ext".
std::string Numbered(const std::string& path, int n) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const size_t cut = dot != std::string::npos && dot > slash + 1 ? dot : path.size();
  return path.substr(0, cut) + " (" + std::to_string(n) + ")" + path.substr(cut);
}

std::string FolderOf(const std::string& path) {
  return TGString(g_path_get_dirname(path.c_str())).Str();
}

// A file that could not be written, with the system's reason for it.
struct TWriteError : std::runtime_error {
  TWriteError(const std::string& path, int error)
      : std::runtime_error(WriteFailure(error, FolderOf(path))), Error(error) {}
  int Error;
};

[[noreturn]] void ThrowSaveError(const std::string& path, int error) {
  throw TWriteError(path, error);
}

// Why the engine could not write into `folder`: the system's reason as its
// message names it, or else as the folder shows it now (0 when it shows
// none).
int WriteErrorOf(const GError* error, const std::string& folder) {
  static constexpr int Known[] = {ENOSPC, EDQUOT, EFBIG, EROFS, EACCES, EPERM, ENOENT, EIO};
  const char* message = error != nullptr ? error->message : nullptr;
  if (message != nullptr)
    for (int known : Known)
      if (std::strstr(message, g_strerror(known)) != nullptr) return known;
  struct statvfs disk {};
  if (statvfs(folder.c_str(), &disk) != 0) return errno;
  if (disk.f_flag & ST_RDONLY) return EROFS;
  if (disk.f_bavail == 0) return ENOSPC;
  if (access(folder.c_str(), W_OK) != 0) return errno;
  return 0;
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

// Why a transfer into `path` failed, as the user can act on it.
std::string Reason(const GError* error, const std::string& path) {
  if (error != nullptr && error->domain == WEBKIT_DOWNLOAD_ERROR) {
    if (error->code == WEBKIT_DOWNLOAD_ERROR_NETWORK) return "связь с сайтом прервалась";
    if (error->code == WEBKIT_DOWNLOAD_ERROR_DESTINATION) {
      const std::string folder = FolderOf(path);
      return WriteFailure(WriteErrorOf(error, folder), folder);
    }
  }
  return "загрузка не удалась";
}

// The kind of file a MIME type names, as the desktop describes it; "" when
// it says nothing.
std::string TypeDescription(const char* mime) {
  if (mime == nullptr || *mime == '\0') return "";
  const TGString type(g_content_type_from_mime_type(mime));
  if (!type || g_content_type_is_unknown(type.Get())) return "";
  return TGString(g_content_type_get_description(type.Get())).Str();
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
  Uri_ = uri ? uri : "";
  Site_ = SiteOf(Uri_);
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
  Connect();
}

void TFileDownload::Connect() {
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
  if (Again_) {
    // Where it went before; a failure to get there is the row's to tell.
    Again_ = false;
    if (Prepare() != 0) SetState(TState::Failed);
    return;
  }
  if (State_ != TState::Asking) return;
  Know(suggested);
  if (Held_) {
    // The engine waits, data held back, until the user chooses.
    Waiting_ = true;
    if (OnHeld) OnHeld();
    return;
  }
  // A page cannot stack questions on the user: one at a time, the rest
  // refused.
  if (Asking != nullptr) {
    Cancel();
    return;
  }
  Asking = this;
  Deciding_ = true;
  WebKitWebView* view = webkit_download_get_web_view(Download_.Get());
  std::shared_ptr<TFileDownload> self = shared_from_this();
  // The engine waits, data held back, until the answer comes.
  Chooser_(view ? GTK_WIDGET(view) : nullptr, Offer_,
           [self](std::optional<TSaveChoice> choice) { self->Answer(choice); });
}

void TFileDownload::Know(const char* suggested) {
  // Where the file comes from after any redirect, not the link's site.
  WebKitURIResponse* response = webkit_download_get_response(Download_.Get());
  const char* from = response ? webkit_uri_response_get_uri(response) : nullptr;
  if (std::string site = SiteOf(from ? from : ""); !site.empty()) Site_ = site;
  Offer_ = TSaveOffer();
  Offer_.Name = SafeFileName(suggested ? suggested : "");
  Offer_.Site = Site_;
  if (response != nullptr) {
    Offer_.Type = TypeDescription(webkit_uri_response_get_mime_type(response));
    Offer_.Size = webkit_uri_response_get_content_length(response);
  }
}

void TFileDownload::Release() {
  if (!Held_) return;
  Held_ = false;
  // Not yet asked where: the question comes when the engine asks.
  if (!std::exchange(Waiting_, false) || Ended_) return;
  const std::string name = Offer_.Name;
  Ask(name.c_str());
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
  // A place that cannot be written is shown failed, with the reason.
  State_ = TState::Running;
  Prepare();
  if (Placed_) Placed_(shared_from_this());
}

int TFileDownload::Prepare() {
  const size_t slash = Path_.rfind('/');
  // Room in the name for the part file's suffix.
  std::string pattern =
      Path_.substr(0, slash + 1) + Utf8Prefix(Path_.substr(slash + 1), 200) + ".XXXXXX.part";
  const int fd = g_mkstemp_full(pattern.data(), O_RDWR | O_CLOEXEC, 0666);
  const int error = fd < 0 ? errno : 0;
  TGString uri;
  if (fd >= 0) {
    close(fd);
    Part_ = pattern;
    uri = TGString(g_filename_to_uri(Part_.c_str(), nullptr, nullptr));
  }
  if (!uri) {
    const int cause = error != 0 ? error : EINVAL;
    Failure_ = WriteFailure(cause, FolderOf(Path_));
    Detail_ = g_strerror(cause);
    State_ = TState::Failed;
    // Told nothing more: the state is the row's to show.
    std::shared_ptr<TFileDownload> keep = shared_from_this();
    Discard();
    webkit_download_cancel(Download_.Get());
    return cause;
  }
  // The part file is ours to write over.
  webkit_download_set_allow_overwrite(Download_.Get(), TRUE);
  webkit_download_set_destination(Download_.Get(), uri.Get());
  return 0;
}

bool TFileDownload::MayRetry() const {
  return !Path_.empty() && !Uri_.empty() &&
         (State_ == TState::Failed || State_ == TState::Cancelled);
}

void TFileDownload::Retry() {
  if (!MayRetry()) return;
  // Not a page's download: no view, so no browser's rule refuses it.
  Download_ = TObjectRef<WebKitDownload>::Adopt(
      webkit_web_context_download_uri(SharedWebContext(), Uri_.c_str()));
  Ended_ = false;
  Deciding_ = false;
  Again_ = true;
  Failure_.clear();
  Detail_.clear();
  Self_ = shared_from_this();
  Connect();
  SetState(TState::Running);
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
  // Over already, its reason told.
  if (job->State_ == TState::Cancelled || job->State_ == TState::Failed) return;
  job->Fail(error);
}

void TFileDownload::Fail(const GError* error) noexcept {
  if (error != nullptr &&
      g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
    SetState(TState::Cancelled);
    return;
  }
  // Failed, whether or not its reason can be told.
  Guarded(OnError_, [&] {
    Failure_ = Reason(error, Path_);
    if (error != nullptr && error->message != nullptr) Detail_ = error->message;
  });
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
    } catch (const TWriteError& e) {
      // The row tells it: no error box.
      Failure_ = e.what();
      Detail_ = g_strerror(e.Error);
      return;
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
