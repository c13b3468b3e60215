#include "page/ScriptDialogs.h"

#include <string>

#include "core/AddressHost.h"
#include "core/FileName.h"
#include "support/ScreenFit.h"
#include "support/TypingGuard.h"

namespace yikes {

namespace {

// Longer messages are cut: a page must not freeze the window with one.
constexpr size_t MaxMessageBytes = 4000;
// Lines wrap at this width, within any word: a page's text never stretches
// the dialog past the screen.
constexpr int LineChars = 60;

// The page on screen's: the view's address may already be the next page's.
std::string PageHost(const TWebBrowser& browser) {
  const char* uri = webkit_web_view_get_uri(browser.View());
  const std::string& committed = browser.CommittedAddress();
  return !committed.empty() ? AddressHost(committed) : uri ? AddressHost(uri) : "";
}

}  // namespace

// One dialog of the page, answered once: by the user, or for the user when
// they navigate, stop or quit.
class TScriptDialogs::TDialog : public Gtk::Dialog {
 public:
  TDialog(TScriptDialogs& owner, WebKitScriptDialog* dialog, bool offerBlock)
      : Owner_(owner),
        Dialog_(webkit_script_dialog_ref(dialog)),
        // The leave-page question is the user's own way out asking.
        Guard_(*this, webkit_script_dialog_get_dialog_type(dialog) ==
                          WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    const std::string host = PageHost(owner.Browser_);
    set_title(host.empty() ? "Сообщение страницы" : "Сообщение страницы " + host);
    set_modal(false);
    set_resizable(false);
    set_default_size(360, -1);
    GtkWidget* top = gtk_widget_get_toplevel(owner.Browser_.Widget());
    if (GTK_IS_WINDOW(top)) gtk_window_set_transient_for(GTK_WINDOW(gobj()), GTK_WINDOW(top));

    Gtk::Box& area = *get_content_area();
    area.set_spacing(8);
    area.set_border_width(8);
    // Who speaks, first and whole: the page's text comes below it.
    Site_.set_text(host.empty() ? "Страница сообщает:" : "Страница " + host + " сообщает:");
    WrapWithin(Site_, LineChars);
    area.pack_start(Site_, Gtk::PACK_SHRINK);
    const char* raw = webkit_script_dialog_get_message(dialog);
    std::string message = raw ? raw : "";
    if (message.size() > MaxMessageBytes) message = Utf8Prefix(message, MaxMessageBytes) + "…";
    Message_.set_text(message);
    WrapWithin(Message_, LineChars);
    Message_.set_selectable(true);
    // A long text scrolls within half the screen's height: the buttons stay
    // on it.
    Scroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    Scroll_.set_propagate_natural_width(true);
    Scroll_.set_propagate_natural_height(true);
    Scroll_.set_max_content_height(
        WorkAreaOf(owner.Browser_.Widget(), GdkRectangle{0, 0, 0, 480}).height / 2);
    Scroll_.add(Message_);
    area.pack_start(Scroll_, Gtk::PACK_SHRINK);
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
    Guarded(Owner_.Browser_.Route(), [&] {
      const bool block = Block_.get_active();
      const bool leavePage = Dialog_ != nullptr && webkit_script_dialog_get_dialog_type(Dialog_) ==
                                                       WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
      const bool ok = response == Gtk::RESPONSE_OK;
      Answer(ok);
      TWebBrowser& browser = Owner_.Browser_;
      Owner_.Answered(*this, block);
      if (leavePage) browser.LeaveAnswered(ok);
    });
  }

 private:
  TScriptDialogs& Owner_;
  WebKitScriptDialog* Dialog_;
  Gtk::Label Site_, Message_;
  Gtk::ScrolledWindow Scroll_;
  Gtk::Entry Entry_;
  Gtk::CheckButton Block_;
  TTypingGuard Guard_;
};

TScriptDialogs::TScriptDialogs(TWebBrowser& browser) : Browser_(browser) {
  // The user's keys are watched before a dialog could come.
  TTypingGuard::Watch();
}

TScriptDialogs::~TScriptDialogs() { CloseAll(false); }

std::vector<Gtk::Dialog*> TScriptDialogs::Windows() const {
  std::vector<Gtk::Dialog*> windows;
  for (const auto& d : Open_) windows.push_back(d.get());
  return windows;
}

void TScriptDialogs::Show(WebKitScriptDialog* dialog, bool offerBlock) {
  Open_.push_back(std::make_unique<TDialog>(*this, dialog, offerBlock));
}

void TScriptDialogs::Answered(TDialog& dialog, bool blockMore) {
  if (blockMore) Browser_.BlockDialogs();
  // Out of its own signal handler before it goes.
  dialog.hide();
  Closing_.Take(Open_, dialog);
}

void TScriptDialogs::CloseAll(bool leave) {
  std::list<std::unique_ptr<TDialog>> open;
  open.swap(Open_);
  for (auto& d : open) {
    d->Answer(leave);
    d->hide();
  }
}

}  // namespace yikes
