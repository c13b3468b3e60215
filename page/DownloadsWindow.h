#pragma once
// The browser's own window of downloads («Загрузки»): each one the user has
// placed, with its file, site and progress and a way to stop it; once done,
// ways to open the file or its folder through the desktop's own handlers;
// once failed, why, and a way to try again. Closed, it only hides: its rows
// stay until the user clears them.
//
// In:    downloads from the browsers of one main window, as the engine
//        starts them; the main window's wish to quit.
// State: the downloads placed and not cleared; the window, made with the
//        first one placed or when the user asks for it.
// Out:   the save question, the quit question; errors to the main browser's
//        error route.
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "browser/FileDownload.h"
#include "core/DownloadText.h"
#include "page/SaveQuestion.h"
#include "support/ErrorRoute.h"
#include "support/ScopedConnection.h"

namespace yikes {

// One download in the window.
class TDownloadRow : public Gtk::Box {
 public:
  TDownloadRow(std::shared_ptr<TFileDownload> job, TErrorRoute onError);
  ~TDownloadRow() override;

  // Brings bar and text up to date at `ms`, monotonic milliseconds.
  void Refresh(int64_t ms);
  bool Running() const { return Job_->State() == TFileDownload::TState::Running; }

  TFileDownload& Job() { return *Job_; }
  Gtk::Label& NameLabel() { return Name_; }
  Gtk::Label& SiteLabel() { return Site_; }
  Gtk::ProgressBar& Bar() { return Bar_; }
  Gtk::Label& StatusLabel() { return Status_; }
  Gtk::Button& CancelButton() { return Cancel_; }
  Gtk::Button& OpenButton() { return Open_; }
  Gtk::Button& FolderButton() { return Folder_; }
  Gtk::Button& RetryButton() { return Retry_; }
  Gtk::Label& WarningLabel() { return Warning_; }

  // Told after each change of the download's state.
  std::function<void()> OnStateChange;

 private:
  void Changed();
  // Hands `path` to the desktop's default handler for it.
  void Launch(const std::string& path);

  std::shared_ptr<TFileDownload> Job_;
  TErrorRoute OnError_;
  Gtk::Label Name_;
  Gtk::Label Site_;
  Gtk::ProgressBar Bar_;
  Gtk::Label Status_;
  Gtk::Label Warning_{"Это программа: запускайте её, только если доверяете сайту."};
  Gtk::Box Buttons_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Button Cancel_{"Отмена"};
  Gtk::Button Open_{"Открыть"};
  Gtk::Button Folder_{"Показать в папке"};
  Gtk::Button Retry_{"Повторить"};
  Gtk::Separator Line_;
  TRateMeter Meter_;
  uint64_t LastReceived_ = 0;
  // Whether the done file is a program, once asked.
  std::optional<bool> Program_;
};

class TDownloadsWindow : public Gtk::Window {
 public:
  // How often running downloads are shown anew.
  static constexpr unsigned TickMs = 500;
  // Taller lists scroll.
  static constexpr int MaxListHeight = 480;

  explicit TDownloadsWindow(TErrorRoute onError);
  ~TDownloadsWindow() override;

  // Shows a placed download, and shows and raises the window without
  // taking the keyboard from where the user is typing.
  void Add(std::shared_ptr<TFileDownload> job);
  // Oldest first.
  std::vector<TDownloadRow*> Rows() const;
  // Drops the rows of downloads that are over.
  void Clear();
  Gtk::Button& ClearButton() { return Clear_; }
  // Shown while there are no rows.
  Gtk::Label& EmptyLabel() { return Empty_; }

 protected:
  // Hidden, not destroyed: what runs goes on, and all is there when it
  // shows again.
  bool on_delete_event(GdkEventAny* event) override;

 private:
  bool Tick() noexcept;
  // After a row's change of state: the tick runs while a download does.
  void StateChanged();
  void Remove(TDownloadRow& row);
  // A shown window keeps its size: made to fit the rows as they come and go.
  void Fit();

  TErrorRoute OnError_;
  Gtk::Box Box_{Gtk::ORIENTATION_VERTICAL};
  Gtk::ScrolledWindow Scroll_;
  Gtk::Box List_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Label Empty_{"Загрузок нет"};
  Gtk::Box Bottom_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Button Clear_{"Очистить"};
  std::vector<std::unique_ptr<TDownloadRow>> Rows_;
  TScopedConnection Tick_;
};

// The downloads of one main browser and of the windows its pages opened.
// Going, it stops those not over: no part file stays, and no question
// answered later writes one.
class TDownloads {
 public:
  explicit TDownloads(TErrorRoute onError);
  ~TDownloads();
  TDownloads(const TDownloads&) = delete;
  TDownloads& operator=(const TDownloads&) = delete;

  // Takes a download on: asks where through ChooseSaveFile, then shows it;
  // `hold`: not before the job is released (TFileDownload::Hold).
  std::shared_ptr<TFileDownload> Take(WebKitDownload* download, bool hold = false);
  // Null until a download is placed or the window asked for.
  TDownloadsWindow* Window() const { return Window_.get(); }
  // The user asked for the window: shown, raised and given the keyboard.
  void Present();
  // Downloads under way.
  size_t Running() const;

  // Whether the main window `parent` may go now: when nothing runs. Else
  // asks, modal to it, without holding up the loop, and once the user
  // agrees stops what runs, then calls `quit`.
  bool MayQuit(Gtk::Window& parent, std::function<void()> quit);
  // The quit question while it is up, else null.
  Gtk::MessageDialog* QuitQuestion() const { return Question_.get(); }

  // Where a download goes; the toolkit's save dialog unless replaced.
  TSaveChooser ChooseSaveFile = ShowSaveDialog;

 private:
  TErrorRoute OnError_;
  std::vector<std::weak_ptr<TFileDownload>> Jobs_;
  std::unique_ptr<TDownloadsWindow> Window_;
  std::unique_ptr<Gtk::MessageDialog> Question_;
  // The question's answer: the dialog, once answered, waits to be deleted.
  TScopedConnection QuestionAnswered_;
};

}  // namespace yikes
