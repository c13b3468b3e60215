#pragma once
// Saving what the engine cannot show: the user picks the place first, and
// nothing is written before that; a cancelled or failed download leaves no
// file behind. One save question at a time: a download that comes while
// one is open is refused, not queued behind it.
#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "support/ErrorRoute.h"
#include "support/ObjectRef.h"
#include "support/SignalConnection.h"

namespace yikes {

struct TSaveChoice {
  std::string Path;        // absolute
  bool Overwrite = false;  // the user agreed to replace an existing file
};

// What is known of a file offered for saving.
struct TSaveOffer {
  std::string Name;   // a bare file name, safe to save under
  std::string Site;   // a host, or "" when unknown
  std::string Type;   // the kind of file as the desktop describes it, or ""
  uint64_t Size = 0;  // 0 when the server did not say
};

// Answers once: a place, or nothing for "cancel".
using TSaveAnswer = std::function<void(std::optional<TSaveChoice>)>;
// Asks where to save the file offered; may answer later. `parent` is the
// window the question belongs to, or null.
using TSaveChooser =
    std::function<void(GtkWidget* parent, const TSaveOffer& offer, TSaveAnswer answer)>;

// One download, from the question on until WebKit is done with it. Owns
// itself until then.
class TFileDownload : public std::enable_shared_from_this<TFileDownload> {
 public:
  enum class TState { Asking, Running, Done, Failed, Cancelled };

  TFileDownload(WebKitDownload* download, TSaveChooser chooser, TErrorRoute onError,
                std::function<void(std::shared_ptr<TFileDownload>)> placed);
  ~TFileDownload();
  TFileDownload(const TFileDownload&) = delete;
  TFileDownload& operator=(const TFileDownload&) = delete;

  TState State() const { return State_; }
  // Where the file goes; once done, where it went (a name taken meanwhile
  // gets a number).
  const std::string& Path() const { return Path_; }
  const std::string& Site() const { return Site_; }
  uint64_t Received() const;
  // 0 when the server did not say.
  uint64_t Total() const;
  // Why it failed, in the user's words: a clause, no full stop.
  const std::string& Failure() const { return Failure_; }
  // The engine's own words on it, if any: a detail, not in the user's tongue.
  const std::string& FailureDetail() const { return Detail_; }
  // Whether Retry may start it again: placed once, and over without success.
  bool MayRetry() const;

  // Holds it unasked: nothing is written and no question shows until
  // Release. Right after SaveFileDownload, before the engine asks where.
  void Hold() { Held_ = true; }
  bool Held() const { return Held_; }
  // The user wants it after all: the save question comes.
  void Release();
  // What is known of the file once the engine has said (empty before).
  const TSaveOffer& Offer() const { return Offer_; }
  // Told once a held download's file is known.
  std::function<void()> OnHeld;

  // Starts it again from the same address into the same place, unasked:
  // the user's own action, whatever the page's downloads are allowed.
  void Retry();

  // Stops it for good: the engine is told, the part file goes at once, and
  // a question still open is ignored when answered.
  void Cancel() noexcept;
  // As Cancel, and nothing more is told to anyone: the owner goes.
  void Abandon() noexcept;

  // Told once placed and at each change of state after.
  std::function<void()> OnChange;

 private:
  friend std::shared_ptr<TFileDownload> SaveFileDownload(
      WebKitDownload*, TSaveChooser, TErrorRoute,
      std::function<void(std::shared_ptr<TFileDownload>)>);
  void Start();
  static gboolean Decide(WebKitDownload* download, gchar* suggested, gpointer p) noexcept;
  static void Failed(WebKitDownload* download, GError* error, gpointer p) noexcept;
  static void Finished(WebKitDownload* download, gpointer p) noexcept;
  void Ask(const char* suggested);
  void Know(const char* suggested);
  void Answer(const std::optional<TSaveChoice>& choice) noexcept;
  void Place(const TSaveChoice& choice);
  // Makes the part file and points the engine at it; the error number on
  // failure, which fails the job.
  int Prepare();
  void Connect();
  void Fail(const GError* error) noexcept;
  void Finish();
  void SetState(TState state) noexcept;
  void Discard() noexcept;

  TObjectRef<WebKitDownload> Download_;
  TSaveChooser Chooser_;
  TErrorRoute OnError_;
  std::function<void(std::shared_ptr<TFileDownload>)> Placed_;
  std::shared_ptr<TFileDownload> Self_;
  TSignalConnection Decide_, Failed_, Finished_;
  TState State_ = TState::Asking;
  bool Deciding_ = false;
  bool Ended_ = false;
  // Started again by the user: placed where it went before, unasked.
  bool Again_ = false;
  bool Held_ = false;
  // The engine waits for a place while held.
  bool Waiting_ = false;
  TSaveOffer Offer_;
  TSaveChoice Choice_;
  std::string Site_;
  std::string Path_;
  std::string Uri_;  // where it was asked for
  std::string Failure_;
  std::string Detail_;
  std::string Part_;  // the file the engine writes, ours to remove
};

// Takes care of one download until it ends: asks `chooser` for the place,
// over the download's view, unless another save question is open; tells
// `placed` once the engine is to write; cleans up after a failure.
std::shared_ptr<TFileDownload> SaveFileDownload(
    WebKitDownload* download, TSaveChooser chooser, TErrorRoute onError,
    std::function<void(std::shared_ptr<TFileDownload>)> placed = nullptr);

}  // namespace yikes
