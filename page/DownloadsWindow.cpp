/*
 * Lists downloads in a window, keeps their rows current and asks before quitting interrupts them.
 * TDownloads keeps weak pointers to the jobs, while a row shares ownership of its job and listens
 * to it through OnChange. A change of state runs from the job through the row's Changed to the
 * window's StateChanged, which starts a timer if something is running; Tick then refreshes
 * progress and speed until nothing runs.
 */
#include "page/DownloadsWindow.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "core/GLibHolders.h"
#include "support/Accessible.h"
#include "support/DeleteLater.h"
#include "support/ObjectRef.h"

namespace yikes {

namespace {

// Monotonic, so setting the system clock does not upset the measured speed.
int64_t NowMs() { return g_get_monotonic_time() / 1000; }

// Whether the desktop's default handler for the file runs it rather than
// shows it: executables and scripts, desktop entries, installers and
// packages, Java and Windows programs. Asked of the file as the desktop sees
// it, by name and content.
bool IsProgram(const std::string& path) {
  static constexpr const char* Programs[] = {
      "application/x-executable",
      "application/x-sharedlib",
      "application/x-pie-executable",
      "application/x-desktop",
      "application/x-ms-dos-executable",
      "application/x-msdownload",
      "application/x-msi",
      "application/vnd.microsoft.portable-executable",
      "application/x-java-archive",
      "application/x-java-jnlp-file",
      "application/vnd.flatpak",
      "application/vnd.flatpak.ref",
      "application/vnd.flatpak.repo",
      "application/vnd.debian.binary-package",
      "application/x-rpm",
      "application/x-ms-shortcut",
  };
  auto file = TObjectRef<GFile>::Adopt(g_file_new_for_path(path.c_str()));
  auto info = TObjectRef<GFileInfo>::Adopt(
      g_file_query_info(file.Get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE,
                        nullptr, nullptr));
  // Unknown is not known to be safe.
  if (!info) return true;
  const char* type = g_file_info_get_content_type(info.Get());
  // A type derived from a listed one counts too, and so does a file whose type is missing.
  return type == nullptr ||
         std::any_of(std::begin(Programs), std::end(Programs),
                     [type](auto kind) { return g_content_type_is_a(type, kind); });
}

std::string BaseName(const std::string& path) {
  return TGString(g_path_get_basename(path.c_str())).Str();
}

}  // namespace

TDownloadRow::TDownloadRow(std::shared_ptr<TFileDownload> job, TErrorRoute onError)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4), Job_(std::move(job)), OnError_(std::move(onError)) {
  set_border_width(8);
  for (Gtk::Label* label : {&Name_, &Site_}) {
    label->set_xalign(0);
    // A server's name may be long; both ends say the most.
    label->set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
  }
  // Why it failed is said in full.
  Status_.set_xalign(0);
  Status_.set_line_wrap(true);
  Status_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  Status_.set_max_width_chars(50);
  Site_.get_style_context()->add_class("dim-label");
  if (!Job_->Site().empty()) Site_.set_text("с сайта " + Job_->Site());
  Bar_.set_pulse_step(0.1);
  Buttons_.set_halign(Gtk::ALIGN_END);
  Buttons_.pack_start(Cancel_, Gtk::PACK_SHRINK);
  Buttons_.pack_start(Open_, Gtk::PACK_SHRINK);
  Buttons_.pack_start(Folder_, Gtk::PACK_SHRINK);
  Buttons_.pack_start(Retry_, Gtk::PACK_SHRINK);
  pack_start(Name_, Gtk::PACK_SHRINK);
  pack_start(Site_, Gtk::PACK_SHRINK);
  pack_start(Bar_, Gtk::PACK_SHRINK);
  pack_start(Status_, Gtk::PACK_SHRINK);
  pack_start(Warning_, Gtk::PACK_SHRINK);
  pack_start(Buttons_, Gtk::PACK_SHRINK);
  pack_start(Line_, Gtk::PACK_SHRINK);
  show_all();
  // Warning_ is hidden after show_all, which would show it again; Changed decides later whether it
  // is needed.
  Warning_.set_xalign(0);
  Warning_.set_line_wrap(true);
  Warning_.set_max_width_chars(40);
  Warning_.hide();

  Cancel_.signal_clicked().connect([this]() noexcept { Job_->Cancel(); });
  Retry_.signal_clicked().connect([this]() noexcept {
    Guarded(OnError_, [this] {
      // A new transfer: its speed is measured afresh.
      Meter_ = TRateMeter();
      // Left alone, it would compare the retry's first bytes with the count of the old transfer.
      LastReceived_ = 0;
      Bar_.set_fraction(0);
      Job_->Retry();
    });
  });
  Open_.signal_clicked().connect(
      [this]() noexcept { Guarded(OnError_, [this] { Launch(Job_->Path()); }); });
  Folder_.signal_clicked().connect([this]() noexcept {
    Guarded(OnError_, [this] { Launch(TGString(g_path_get_dirname(Job_->Path().c_str())).Str()); });
  });
  // Set before the first Changed call, which draws the job's present state. OnStateChange is still
  // empty then, so the owner has to look at the new row itself.
  Job_->OnChange = [this] { Changed(); };
  Changed();
}

// The job may outlive its row, and its next change would otherwise call into a destroyed one.
TDownloadRow::~TDownloadRow() { Job_->OnChange = nullptr; }

// Opens a file or a folder with the desktop's default handler. Failure is thrown, so callers run
// it inside Guarded.
void TDownloadRow::Launch(const std::string& path) {
  // Needs an absolute path; a relative one gives null and ends in the exception below.
  const TGString uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (!uri) throw std::runtime_error("Не удалось открыть «" + path + "»");
  auto context = TObjectRef<GdkAppLaunchContext>::Adopt(
      gdk_display_get_app_launch_context(get_display()->gobj()));
  TGError error;
  if (!g_app_info_launch_default_for_uri(uri.Get(), G_APP_LAUNCH_CONTEXT(context.Get()),
                                         error.Out()))
    throw std::runtime_error("Не удалось открыть «" + path + "»: " + error.Message());
}

// Redraws the whole row from the job's state, then tells the owner. The focus is read before the
// buttons change, since hiding a focused button loses it, and is moved after they change, since a
// hidden button cannot take it.
void TDownloadRow::Changed() {
  using TState = TFileDownload::TState;
  const TState state = Job_->State();
  Name_.set_markup("<b>" + Glib::Markup::escape_text(BaseName(Job_->Path())) + "</b>");
  NameForScreenReader(Bar_, "Загрузка " + BaseName(Job_->Path()));
  const bool done = state == TState::Done;
  // Keys on the row go on working as its buttons change.
  const bool hadFocus = Cancel_.has_focus() || Retry_.has_focus();
  // A program from the web is never run by one click here.
  if (done && !Program_) Program_ = IsProgram(Job_->Path());
  // Program_ is filled just above once the job is done, and the test of done comes first, so an
  // empty optional is not read. The answer is kept, so later changes do not query the file again.
  const bool mayOpen = done && !*Program_;
  Cancel_.set_visible(state == TState::Running);
  Retry_.set_visible(Job_->MayRetry());
  Warning_.set_visible(done && !mayOpen);
  Open_.set_visible(mayOpen);
  Folder_.set_visible(done);
  Bar_.set_visible(state == TState::Running || done);
  if (hadFocus && done) (mayOpen ? Open_ : Folder_).grab_focus();
  if (hadFocus && state == TState::Running) Cancel_.grab_focus();
  if (hadFocus && Job_->MayRetry()) Retry_.grab_focus();
  // Clears the detail of an earlier failure, which would otherwise linger after a retry; the
  // Failed case sets it anew.
  Status_.set_has_tooltip(false);
  switch (state) {
    case TState::Running:
      Status_.set_text(FormatProgress(Job_->Received(), 0));
      Refresh(NowMs());
      break;
    case TState::Done:
      Bar_.set_fraction(1);
      Status_.set_text("Загрузка завершена, " + FormatSize(Job_->Received()));
      break;
    case TState::Failed:
      Status_.set_text("Ошибка: " + Job_->Failure() + ". Файл не сохранён.");
      // The engine's own words, for whoever wants the detail.
      if (!Job_->FailureDetail().empty()) Status_.set_tooltip_text(Job_->FailureDetail());
      break;
    case TState::Cancelled:
      Status_.set_text("Отменено");
      break;
    case TState::Asking:
      break;
  }
  if (OnStateChange) OnStateChange();
}

// Called by the timer and by Changed. With 50 of 200 bytes the bar stands at 0.25; with 300
// received of a stated 200 the total is treated as unknown, so the bar pulses instead of passing
// its end.
void TDownloadRow::Refresh(int64_t ms) {
  if (!Running()) return;
  const uint64_t received = Job_->Received();
  uint64_t total = Job_->Total();
  // A length that the data outgrows (compressed on the way) says nothing.
  if (received > total) total = 0;
  Meter_.Add(ms, received);
  if (total > 0)
    Bar_.set_fraction(static_cast<double>(received) / static_cast<double>(total));
  else if (received != LastReceived_)
    // Moves only while data comes.
    Bar_.pulse();
  LastReceived_ = received;
  std::string text = FormatProgress(received, total);
  // Empty while the meter has no speed to give; the text then shows the amount alone, and the time
  // left is added only if TimeLeft can tell it.
  if (const std::optional<double> speed = Meter_.BytesPerSecond()) {
    text += ", " + FormatSpeed(*speed);
    if (const std::optional<double> left = TimeLeft(received, total, *speed))
      text += ", " + FormatTimeLeft(*left);
  }
  Status_.set_text(text);
}

TDownloadsWindow::TDownloadsWindow(TErrorRoute onError) : OnError_(std::move(onError)) {
  set_title("Загрузки");
  set_default_size(480, -1);
  Scroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  Scroll_.add(List_);
  Empty_.get_style_context()->add_class("dim-label");
  Empty_.set_margin_top(16);
  Empty_.set_margin_bottom(16);
  List_.pack_start(Empty_, Gtk::PACK_SHRINK);
  Bottom_.set_border_width(8);
  Bottom_.pack_end(Clear_, Gtk::PACK_SHRINK);
  Clear_.set_tooltip_text("Убрать из списка завершённые, отменённые и неудавшиеся загрузки");
  Clear_.set_sensitive(false);
  Clear_.signal_clicked().connect([this]() noexcept { Guarded(OnError_, [this] { Clear(); }); });
  Box_.pack_start(Scroll_, Gtk::PACK_EXPAND_WIDGET);
  Box_.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  Box_.pack_start(Bottom_, Gtk::PACK_SHRINK);
  add(Box_);
  Box_.show_all();
  Fit();
}

// The timer stops before the rows go, and the rows, which Rows_ owns, are taken out of the box
// before they are destroyed.
TDownloadsWindow::~TDownloadsWindow() {
  Tick_.Disconnect();
  for (auto& row : Rows_) List_.remove(*row);
}

void TDownloadsWindow::Add(std::shared_ptr<TFileDownload> job) {
  Rows_.push_back(std::make_unique<TDownloadRow>(std::move(job), OnError_));
  Rows_.back()->OnStateChange = [this] { StateChanged(); };
  List_.pack_start(*Rows_.back(), Gtk::PACK_SHRINK);
  // The row drew its first state in its constructor, before OnStateChange was set, so the window
  // catches up here; this is also what starts the timer for a job already running.
  StateChanged();
  Fit();
  // In sight, but the keys stay where the user types.
  if (!get_visible()) {
    // Affects the coming map alone; Present turns it back on when the user asks for the window.
    set_focus_on_map(false);
    show();
  } else if (get_realized()) {
    get_window()->raise();
  }
}

void TDownloadsWindow::StateChanged() {
  bool running = false, over = false;
  // A row that is not running counts as over, so a single finished row is enough to enable the
  // clear button even while others run.
  for (const auto& row : Rows_) (row->Running() ? running : over) = true;
  Clear_.set_sensitive(over);
  Empty_.set_visible(Rows_.empty());
  // The check keeps a second timer from starting when another download begins during the first.
  if (running && !Tick_.Connected())
    Tick_ = Glib::signal_timeout().connect([this] { return Tick(); }, TickMs);
}

void TDownloadsWindow::Clear() {
  // Gathered first, because Remove erases from Rows_ and would invalidate the loop over it.
  std::vector<TDownloadRow*> over;
  for (const auto& row : Rows_)
    if (!row->Running()) over.push_back(row.get());
  for (TDownloadRow* row : over) Remove(*row);
  StateChanged();
  Fit();
}

std::vector<TDownloadRow*> TDownloadsWindow::Rows() const {
  std::vector<TDownloadRow*> rows;
  for (const auto& row : Rows_) rows.push_back(row.get());
  return rows;
}

// Returning false ends the timer. shown stays false when a refresh throws, since the last line of
// the guarded block is then not reached.
bool TDownloadsWindow::Tick() noexcept {
  bool running = false;
  bool shown = false;
  Guarded(OnError_, [&] {
    const int64_t now = NowMs();
    for (const auto& row : Rows_) {
      row->Refresh(now);
      running = running || row->Running();
    }
    shown = true;
  });
  // A failing tick would fail again: it stops.
  return shown && running;
}

bool TDownloadsWindow::on_delete_event(GdkEventAny*) {
  Guarded(OnError_, [this] { hide(); });
  // True keeps GTK from destroying the window, so its rows and running downloads survive closing
  // it and Present can show it again.
  return true;
}

void TDownloadsWindow::Remove(TDownloadRow& row) {
  // Out of the box first: the erase below destroys the row, and the reference is dead from then
  // on.
  List_.remove(row);
  Rows_.erase(std::find_if(Rows_.begin(), Rows_.end(),
                           [&](const auto& owned) { return owned.get() == &row; }));
}

// Makes the window follow its list: the scrolled area asks for the rows' natural height up to
// MaxListHeight, and beyond that the list scrolls. The width the user set is kept.
void TDownloadsWindow::Fit() {
  int minimum = 0, natural = 0;
  List_.get_preferred_height(minimum, natural);
  Scroll_.set_min_content_height(std::min(natural, MaxListHeight));
  int width = 0, height = 0;
  get_size(width, height);
  // No taller than the rows need: the least height the window may have.
  resize(width, 1);
}

TDownloads::TDownloads(TErrorRoute onError) : OnError_(std::move(onError)) {}

// Jobs are abandoned while the window still exists, because its rows may hold the last shared
// pointers; with the window gone first, such a job would have expired and missed its Abandon.
TDownloads::~TDownloads() {
  Question_.reset();
  for (const auto& weak : Jobs_)
    if (std::shared_ptr<TFileDownload> job = weak.lock()) job->Abandon();
  Window_.reset();
}

void TDownloads::Present() {
  if (!Window_) Window_ = std::make_unique<TDownloadsWindow>(OnError_);
  Window_->set_focus_on_map(true);
  Window_->present();
}

size_t TDownloads::Running() const {
  size_t running = 0;
  for (const auto& weak : Jobs_)
    if (std::shared_ptr<TFileDownload> job = weak.lock())
      running += job->State() == TFileDownload::TState::Running;
  return running;
}

// True means the caller may quit now. False means the question is on screen, and quit runs later
// if the user accepts; while it stays open, a further call just brings it forward and its own quit
// is not kept.
bool TDownloads::MayQuit(Gtk::Window& parent, std::function<void()> quit) {
  const size_t running = Running();
  if (running == 0) return true;
  if (Question_) {
    Question_->present();
    return false;
  }
  Question_ = std::make_unique<Gtk::MessageDialog>(parent, QuitQuestionText(running), false,
                                                   Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_NONE, true);
  Question_->set_title("Выход");
  Question_->add_button("Не выходить", Gtk::RESPONSE_CANCEL);
  Question_->add_button("Прервать и выйти", Gtk::RESPONSE_ACCEPT);
  // Staying loses nothing: it is what Enter, Escape and closing say.
  Question_->set_default_response(Gtk::RESPONSE_CANCEL);
  QuestionAnswered_ =
      Question_->signal_response().connect([this, quit = std::move(quit)](int response) noexcept {
        Guarded(OnError_, [&] {
          Question_->hide();
          // The dialog is still emitting this signal, so its deletion is put off. The move also
          // leaves Question_ empty, and the next MayQuit builds a new dialog with a fresh count.
          DeleteLater(std::move(Question_));
          if (response != Gtk::RESPONSE_ACCEPT) return;
          // Covers the live jobs in Jobs_ whatever their state, not just those counted in the
          // question, and comes before quit.
          for (const auto& weak : Jobs_)
            if (std::shared_ptr<TFileDownload> job = weak.lock()) job->Cancel();
          quit();
        });
      });
  Question_->show();
  return false;
}

std::shared_ptr<TFileDownload> TDownloads::Take(WebKitDownload* download, bool hold) {
  // Jobs_ owns nothing, so entries of vanished jobs are swept here, which keeps the list from
  // growing with past downloads.
  std::erase_if(Jobs_, [](const auto& weak) { return weak.expired(); });
  std::shared_ptr<TFileDownload> job = SaveFileDownload(
      download, ChooseSaveFile, OnError_, [this](std::shared_ptr<TFileDownload> job) {
        // The window is made by whichever comes first, a download to list or Present.
        if (!Window_) Window_ = std::make_unique<TDownloadsWindow>(OnError_);
        Window_->Add(std::move(job));
      });
  // Before the engine asks where, which comes from the loop.
  if (hold) job->Hold();
  Jobs_.push_back(job);
  return job;
}

}  // namespace yikes
