#include "browser/ScriptDialogs.h"

#include <string>

#include "core/FileName.h"
#include "support/ErrorBox.h"

namespace yikes {

namespace {

// Longer messages are cut: a page must not freeze the window with one.
constexpr size_t MaxMessageBytes = 4000;

std::string PageHost(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  if (uri == nullptr) return {};
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  if (parsed == nullptr) return {};
  const char* host = g_uri_get_host(parsed);
  std::string result = host ? host : "";
  g_uri_unref(parsed);
  return result;
}

}  // namespace

// One dialog of the page, answered once: by the user, or for the user when
// they navigate, stop or quit.
class TScriptDialogs::TDialog : public Gtk::Dialog {
 public:
  TDialog(TScriptDialogs& owner, WebKitScriptDialog* dialog, bool offerBlock)
      : Owner_(owner), Dialog_(webkit_script_dialog_ref(dialog)) {
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    const std::string host = PageHost(owner.View_);
    set_title(host.empty() ? "Сообщение страницы" : "Сообщение страницы " + host);
    set_modal(false);
    set_resizable(false);
    set_default_size(360, -1);
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(owner.View_));
    if (GTK_IS_WINDOW(top)) gtk_window_set_transient_for(GTK_WINDOW(gobj()), GTK_WINDOW(top));

    Gtk::Box& area = *get_content_area();
    area.set_spacing(8);
    area.set_border_width(8);
    const char* raw = webkit_script_dialog_get_message(dialog);
    std::string message = raw ? raw : "";
    if (message.size() > MaxMessageBytes) message = Utf8Prefix(message, MaxMessageBytes) + "…";
    Message_.set_text(message);
    Message_.set_line_wrap(true);
    Message_.set_max_width_chars(60);
    Message_.set_selectable(true);
    Message_.set_xalign(0);
    area.pack_start(Message_, Gtk::PACK_SHRINK);
    if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
      const char* text = webkit_script_dialog_prompt_get_default_text(dialog);
      Entry_.set_text(text ? text : "");
      Entry_.set_activates_default(true);
      area.pack_start(Entry_, Gtk::PACK_SHRINK);
    }
    if (offerBlock) {
      Block_.set_label("Запретить этой странице показывать диалоги");
      area.pack_start(Block_, Gtk::PACK_SHRINK);
    }
    switch (type) {
      case WEBKIT_SCRIPT_DIALOG_ALERT:
        add_button("OK", Gtk::RESPONSE_OK);
        break;
      case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        add_button("Остаться на странице", Gtk::RESPONSE_CANCEL);
        add_button("Уйти со страницы", Gtk::RESPONSE_OK);
        break;
      default:
        add_button("Отмена", Gtk::RESPONSE_CANCEL);
        add_button("OK", Gtk::RESPONSE_OK);
        break;
    }
    set_default_response(Gtk::RESPONSE_OK);
    show_all();
  }

  ~TDialog() override {
    if (Dialog_ != nullptr) Answer(false);
  }

  WebKitScriptDialog* Engine() const { return Dialog_; }

  // Gives the engine its answer; the window goes with the owner's list.
  void Answer(bool ok) noexcept {
    if (Dialog_ == nullptr) return;
    WebKitScriptDialog* dialog = Dialog_;
    Dialog_ = nullptr;
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
      case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, ok);
        break;
      case WEBKIT_SCRIPT_DIALOG_PROMPT:
        // No text set: the page's prompt() gives null.
        if (ok) webkit_script_dialog_prompt_set_text(dialog, Entry_.get_text().c_str());
        break;
      default:
        break;
    }
    webkit_script_dialog_close(dialog);
    webkit_script_dialog_unref(dialog);
  }

 protected:
  void on_response(int response) override {
    Guarded([&] {
      const bool block = Block_.get_active();
      Answer(response == Gtk::RESPONSE_OK);
      Owner_.Answered(*this, block);
    });
  }

 private:
  TScriptDialogs& Owner_;
  WebKitScriptDialog* Dialog_;
  Gtk::Label Message_;
  Gtk::Entry Entry_;
  Gtk::CheckButton Block_;
};

TScriptDialogs::TScriptDialogs(WebKitWebView* view, std::function<void(std::exception_ptr)> onError)
    : View_(view), OnError_(std::move(onError)) {
  Id_ = g_signal_connect(View_, "script-dialog", G_CALLBACK(ScriptDialog), this);
}

TScriptDialogs::~TScriptDialogs() {
  g_signal_handler_disconnect(View_, Id_);
  CloseAll(false);
}

std::vector<Gtk::Dialog*> TScriptDialogs::Windows() const {
  std::vector<Gtk::Dialog*> windows;
  for (const auto& d : Open_) windows.push_back(d.get());
  return windows;
}

gboolean TScriptDialogs::ScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog,
                                      gpointer self) noexcept {
  auto* dialogs = static_cast<TScriptDialogs*>(self);
  try {
    dialogs->Show(dialog);
  } catch (...) {
    try {
      if (dialogs->OnError_) dialogs->OnError_(std::current_exception());
    } catch (...) {
      ShowErrorBox(std::current_exception());
    }
  }
  // Ours in every case: the engine's own dialog is never shown.
  return TRUE;
}

void TScriptDialogs::Show(WebKitScriptDialog* dialog) {
  const int64_t now = g_get_monotonic_time();
  LastActivityUs_ = now;
  if (Blocked_ || Suppressed_) {
    // Answered at once, as cancelled; a leave-page prompt lets the user go.
    if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
      webkit_script_dialog_confirm_set_confirmed(dialog, Suppressed_);
    return;
  }
  const bool repeated = now - LastShownUs_ < RepeatWindowUs;
  LastShownUs_ = now;
  Open_.push_back(std::make_unique<TDialog>(*this, dialog, repeated));
}

void TScriptDialogs::Answered(TDialog& dialog, bool blockMore) {
  if (blockMore) Blocked_ = true;
  for (auto it = Open_.begin(); it != Open_.end(); ++it) {
    if (it->get() != &dialog) continue;
    // Out of its own signal handler before it goes.
    std::shared_ptr<TDialog> closing(it->release());
    Open_.erase(it);
    closing->hide();
    Glib::signal_idle().connect_once([closing]() noexcept {});
    return;
  }
}

void TScriptDialogs::CloseAll(bool leave) {
  std::list<std::unique_ptr<TDialog>> open;
  open.swap(Open_);
  // Answered for the user: a looping page asks again at once.
  if (!open.empty()) LastActivityUs_ = g_get_monotonic_time();
  for (auto& d : open) {
    d->Answer(leave);
    d->hide();
  }
}

bool TScriptDialogs::UserNavigates() {
  // A page with a dialog open, or that asked for one a moment ago, may be
  // looping over them.
  const bool trapped = Open() || g_get_monotonic_time() - LastActivityUs_ < LoopWindowUs;
  Blocked_ = false;
  Suppressed_ = true;
  LastShownUs_ = INT64_MIN / 2;
  CloseAll(true);
  return trapped;
}

void TScriptDialogs::UserStops() {
  Suppressed_ = true;
  CloseAll(false);
}

void TScriptDialogs::PageCommitted() {
  // The page the user went to; a block the user asked for lasts until they
  // next navigate, however often the page reloads itself.
  Suppressed_ = false;
  LastActivityUs_ = INT64_MIN / 2;
}

}  // namespace yikes
