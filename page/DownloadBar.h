#pragma once
// Files a page offers with no action of the user's behind them: a bar over
// the page for each site, naming it and the file, with «Сохранить…» and «Не
// сохранять». Nothing is written before the user chooses where; what else
// the site offers meanwhile is counted on its bar and dropped. The bars go
// when the user goes elsewhere, and what they held with them.
#include <gtkmm.h>

#include <memory>
#include <string>

#include "browser/FileDownload.h"
#include "page/PageBars.h"
#include "support/ErrorRoute.h"

namespace yikes {

class TDownloadBar;

class TDownloadBars : public TBarStack<TDownloadBar> {
 public:
  using TBar = TDownloadBar;

  explicit TDownloadBars(TErrorRoute onError) : OnError_(std::move(onError)) {}

  // A held download (TFileDownload::Hold) of the page.
  void Add(std::shared_ptr<TFileDownload> job);

 private:
  TErrorRoute OnError_;
};

class TDownloadBar : public TQuestionBar {
 public:
  TDownloadBar(TDownloadBars& owner, std::shared_ptr<TFileDownload> job, TErrorRoute onError);
  ~TDownloadBar() override;

  const std::string& Site() const { return Site_; }
  // Another file of the same site: counted, never written.
  void More(std::shared_ptr<TFileDownload> job);
  Gtk::Button& SaveButton() { return YesButton(); }
  Gtk::Button& SkipButton() { return NoButton(); }

 private:
  void Answered(bool save) override;
  void Tell();

  TDownloadBars& Owner_;
  std::shared_ptr<TFileDownload> Job_;
  std::string Site_;
  size_t Count_ = 1;
};

}  // namespace yikes
