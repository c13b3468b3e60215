/*
 * Builds a small browser window and carries traffic both ways between its widgets and Form_.
 * Clicks, Enter and list picks go in as calls on the form, as do the engine's reports through the
 * Browser_ callbacks. The form answers through the interface methods, which change the widgets or
 * queue a message.
 */
#include "main/GtkPlainWindow.h"

#include "app/ErrorBox.h"
#include "main/Constants.h"

namespace yikes {

GtkPlainWindow::GtkPlainWindow()
    : Form_({*this, *this, *this, Browser_}), Idle_([this] { Form_.ApplicationIdle(); }) {
  set_title(ApplicationTitle);
  set_default_size(651, 525);
  set_position(Gtk::WIN_POS_CENTER);

  for (Gtk::Button* b : {&BackBtn_, &ForwardBtn_, &RefreshBtn_, &StopBtn_})
    Bar_.pack_start(*b, Gtk::PACK_SHRINK);
  Bar_.pack_start(URLs_, Gtk::PACK_EXPAND_WIDGET);
  Layout_.pack_start(Bar_, Gtk::PACK_SHRINK);
  Gtk::Widget* view = Glib::wrap(Browser_.Widget());
  Layout_.pack_start(*view, Gtk::PACK_EXPAND_WIDGET);
  Status_.set_xalign(0);
  Layout_.pack_start(Status_, Gtk::PACK_SHRINK);
  add(Layout_);

  BindButton(BackBtn_, Form_.BackAction);
  BindButton(ForwardBtn_, Form_.ForwardAction);
  BindButton(RefreshBtn_, Form_.RefreshAction);
  BindButton(StopBtn_, Form_.StopAction);

  // Enter in the entry arrives as activate and is handed on as a VK_RETURN key press.
  URLs_.get_entry()->signal_activate().connect(
      [this] { Guarded([this] { Form_.URLsKeyDown(VK_RETURN, 0); }); });
  URLs_.signal_changed().connect([this] {
    // A pick from the list, not typing: the list then has an active row.
    if (URLs_.get_active_row_number() >= 0) Guarded([this] { Form_.URLsClick(); });
  });

  Browser_.OnError = ShowErrorBox;
  Browser_.OnBeforeNavigate2 = [this](const std::string& url) {
    Form_.WebBrowser1BeforeNavigate2(url);
    // An engine report need not come with a GDK event, so the idle update is armed by hand; if one
    // is already waiting, Arm does nothing.
    Idle_.Arm();
  };
  Browser_.OnDownloadBegin = [this] { Form_.WebBrowser1DownloadBegin(); };
  Browser_.OnDownloadComplete = [this] { Form_.WebBrowser1DownloadComplete(); };

  Form_.FormCreate();
  show_all();
  URLs_.get_entry()->grab_focus();
}

GtkPlainWindow::~GtkPlainWindow() { Form_.FormDestroy(); }

// The state is copied once here, then follows OnEnabledChanged. Binding a second button to the
// same action would replace the first one's handler.
void GtkPlainWindow::BindButton(Gtk::Button& button, TAction& action) {
  button.set_sensitive(action.Enabled());
  action.OnEnabledChanged = [&button](bool enabled) { button.set_sensitive(enabled); };
  button.signal_clicked().connect([&action] { Guarded([&action] { action.Execute(); }); });
}

void GtkPlainWindow::PostMessage(unsigned message) {
  // Delivered from the main loop after the caller has returned, ahead of a waiting idle update,
  // whose priority is lower.
  Glib::signal_idle().connect_once(
      [this, message] { Guarded([this, message] { Form_.Dispatch(message); }); });
}

void GtkPlainWindow::Close() { hide(); }
void GtkPlainWindow::SetCoolBarVisible(bool visible) { Bar_.set_visible(visible); }
void GtkPlainWindow::SetStatusBarVisible(bool visible) { Status_.set_visible(visible); }
void GtkPlainWindow::SetStopImageIndex(int index) {
  StopBtn_.set_label(index == StopImageLoading ? "Стоять! ●" : "Стоять!");
}

std::string GtkPlainWindow::Text() const { return URLs_.get_entry()->get_text(); }
void GtkPlainWindow::SetText(const std::string& text) { URLs_.get_entry()->set_text(text); }

void GtkPlainWindow::ListInsertedFirst(TAddressList::Handle entry) {
  URLs_.prepend(entry->Text);
  auto model = URLs_.get_model();
  // A row reference follows its row: after A and then B are inserted, B is at path 0 and A's
  // reference reads 1.
  Rows_[entry] = Gtk::TreeRowReference(model, model->get_path(model->children().begin()));
}

void GtkPlainWindow::ListMovedFirst(TAddressList::Handle entry) {
  auto store = Glib::RefPtr<Gtk::ListStore>::cast_dynamic(URLs_.get_model());
  // Throws for an entry that never came through ListInsertedFirst.
  auto& row = Rows_.at(entry);
  Gtk::TreeIter it = store->get_iter(row.get_path());
  store->move(it, store->children().begin());
}

void GtkPlainWindow::SetPanelText(const std::string& text) { Status_.set_text(text); }

}  // namespace yikes
