#pragma once
// Files a page offers with no action of the user's behind them: a bar over
// the page for each site, naming it and the file, with «Сохранить…» and «Не
// сохранять». Nothing is written before the user chooses where; what else
// the site offers meanwhile is counted on its bar and dropped. The bars go
// when the user goes elsewhere, and what they held with them.
#include <gtkmm.h>

#include <list>
#include <memory>
#include <string>

#include "browser/FileDownload.h"
#include "support/DeleteLater.h"
#include "support/ErrorRoute.h"

namespace yikes {

class TDownloadBars : public Gtk::Box {
 public:
  class TBar;

  explicit TDownloadBars(TErrorRoute onError);
  ~TDownloadBars() override;
  TDownloadBars(const TDownloadBars&) = delete;
  TDownloadBars& operator=(const TDownloadBars&) = delete;

  // A held download (TFileDownload::Hold) of the page.
  void Add(std::shared_ptr<TFileDownload> job);
  // The user goes elsewhere: every bar goes, and what it held.
  void Clear();
  std::list<TBar*> Bars() const;

 private:
  void Answered(TBar& bar);

  TErrorRoute OnError_;
  std::list<std::unique_ptr<TBar>> Bars_;
  TDeleteLater Closing_;
};

class TDownloadBars::TBar : public Gtk::InfoBar {
 public:
  TBar(TDownloadBars& owner, std::shared_ptr<TFileDownload> job);
  ~TBar() override;

  const std::string& Site() const { return Site_; }
  // Another file of the same site: counted, never written.
  void More(std::shared_ptr<TFileDownload> job);
  std::string Text() const { return Label_.get_text(); }
  Gtk::Button& SaveButton() { return *Save_; }
  Gtk::Button& SkipButton() { return *Skip_; }

 protected:
  void on_response(int response) override;

 private:
  void Tell();

  TDownloadBars& Owner_;
  std::shared_ptr<TFileDownload> Job_;
  std::string Site_;
  size_t Count_ = 1;
  Gtk::Label Label_;
  Gtk::Button* Save_;
  Gtk::Button* Skip_;
};

}  // namespace yikes
