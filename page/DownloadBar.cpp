/*
 * Keeps one question bar for each site with a held download: Add either opens a bar for the job or
 * hands it to the site's existing one, which cancels and counts it. Saving releases the held job;
 * a bar destroyed with its job still held cancels it.
 */
#include "page/DownloadBar.h"

#include "core/DownloadText.h"

namespace yikes {

void TDownloadBars::Add(std::shared_ptr<TFileDownload> job) {
  for (TBar* bar : Bars())
    if (bar->Site() == job->Site()) {
      bar->More(std::move(job));
      return;
    }
  TBarStack::Add(std::make_unique<TDownloadBar>(*this, std::move(job), OnError_));
}

TDownloadBar::TDownloadBar(TDownloadBars& owner, std::shared_ptr<TFileDownload> job,
                           TErrorRoute onError)
    : TQuestionBar("Сохранить…", "Не сохранять", std::move(onError)),
      Owner_(owner),
      Job_(std::move(job)),
      Site_(Job_->Site()) {
  // The file's name and size come once the engine has them.
  Job_->OnHeld = [this] { Tell(); };
  // Fills the bar at once with what is known; OnHeld repeats this later.
  Tell();
}

TDownloadBar::~TDownloadBar() {
  // Not saved: nothing was written, nothing is.
  Job_->OnHeld = nullptr;
  if (Job_->Held()) Job_->Cancel();
}

void TDownloadBar::More(std::shared_ptr<TFileDownload> job) {
  job->Cancel();
  ++Count_;
  Tell();
}

void TDownloadBar::Tell() {
  const TSaveOffer& offer = Job_->Offer();
  SetText(HeldDownloadText(Site_, offer.Name, offer.Type, offer.Size, Count_));
}

void TDownloadBar::Answered(bool save) {
  if (save) Job_->Release();
  Owner_.Remove(*this);
}

}  // namespace yikes
