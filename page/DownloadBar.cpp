#include "page/DownloadBar.h"

#include "core/DownloadText.h"

namespace yikes {

TDownloadBars::TDownloadBars(TErrorRoute onError)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), OnError_(std::move(onError)) {
  set_no_show_all(true);
}

TDownloadBars::~TDownloadBars() { Clear(); }

void TDownloadBars::Add(std::shared_ptr<TFileDownload> job) {
  for (const auto& bar : Bars_)
    if (bar->Site() == job->Site()) {
      bar->More(std::move(job));
      return;
    }
  Bars_.push_back(std::make_unique<TBar>(*this, std::move(job)));
  pack_start(*Bars_.back(), Gtk::PACK_SHRINK);
  Bars_.back()->show();
  show();
}

void TDownloadBars::Clear() {
  std::list<std::unique_ptr<TBar>> bars;
  bars.swap(Bars_);
  for (auto& bar : bars) remove(*bar);
  hide();
  // The bars' jobs are cancelled as they go.
}

std::list<TDownloadBars::TBar*> TDownloadBars::Bars() const {
  std::list<TBar*> bars;
  for (const auto& bar : Bars_) bars.push_back(bar.get());
  return bars;
}

void TDownloadBars::Answered(TBar& bar) {
  remove(bar);
  // Out of its own signal handler before it goes.
  Closing_.Take(Bars_, bar);
  if (Bars_.empty()) hide();
}

TDownloadBars::TBar::TBar(TDownloadBars& owner, std::shared_ptr<TFileDownload> job)
    : Owner_(owner), Job_(std::move(job)), Site_(Job_->Site()) {
  set_message_type(Gtk::MESSAGE_QUESTION);
  Label_.set_line_wrap(true);
  Label_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  Label_.set_xalign(0);
  Label_.set_selectable(false);
  Label_.show();
  if (auto* area = dynamic_cast<Gtk::Box*>(get_content_area()))
    area->pack_start(Label_, Gtk::PACK_EXPAND_WIDGET);
  Save_ = add_button("Сохранить…", Gtk::RESPONSE_ACCEPT);
  Skip_ = add_button("Не сохранять", Gtk::RESPONSE_REJECT);
  // The file's name and size come once the engine has them.
  Job_->OnHeld = [this] { Tell(); };
  Tell();
}

TDownloadBars::TBar::~TBar() {
  // Not saved: nothing was written, nothing is.
  Job_->OnHeld = nullptr;
  if (Job_->Held()) Job_->Cancel();
}

void TDownloadBars::TBar::More(std::shared_ptr<TFileDownload> job) {
  job->Cancel();
  ++Count_;
  Tell();
}

void TDownloadBars::TBar::Tell() {
  const TSaveOffer& offer = Job_->Offer();
  Label_.set_text(HeldDownloadText(Site_, offer.Name, offer.Type, offer.Size, Count_));
}

void TDownloadBars::TBar::on_response(int response) {
  Guarded(Owner_.OnError_, [&] {
    if (response == Gtk::RESPONSE_ACCEPT) Job_->Release();
    Owner_.Answered(*this);
  });
}

}  // namespace yikes
