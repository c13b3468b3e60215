/*
 * Declares a window that serves as the form's own view: Form_ is given the window as main window,
 * address box and status bar, and Browser_ beside it. Idle_ calls back into the form. The
 * accessors hand out references to members, good only while the window lives.
 */
#pragma once
// A plain main window: the web view, an address box, Back, Forward, Refresh
// and Stop, and a status line, all wired to the window's logic.
#include <gtkmm.h>

#include <map>
#include <memory>

#include "browser/WebBrowser.h"
#include "main/IdleUpdater.h"
#include "main/MainForm.h"

namespace yikes {

class GtkPlainWindow : public Gtk::Window,
                       private IMainWindow,
                       private IAddressBox,
                       private IStatusBar {
 public:
  GtkPlainWindow();
  ~GtkPlainWindow() override;

  TMainForm& Form() { return Form_; }
  TWebBrowser& Browser() { return Browser_; }
  Gtk::Entry& AddressEntry() { return *URLs_.get_entry(); }
  Gtk::Button& BackButton() { return BackBtn_; }
  Gtk::Button& ForwardButton() { return ForwardBtn_; }
  Gtk::Label& StatusLabel() { return Status_; }
  TIdleUpdater& Idle() { return Idle_; }

 private:
  // IMainWindow
  void PostMessage(unsigned message) override;
  void Close() override;
  void SetCoolBarVisible(bool visible) override;
  void SetStatusBarVisible(bool visible) override;
  void SetStopImageIndex(int index) override;
  // IAddressBox
  std::string Text() const override;
  void SetText(const std::string& text) override;
  void ListInsertedFirst(TAddressList::Handle entry) override;
  void ListMovedFirst(TAddressList::Handle entry) override;
  // IStatusBar
  void SetPanelText(const std::string& text) override;

  void BindButton(Gtk::Button& button, TAction& action);

  Gtk::Box Layout_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box Bar_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button BackBtn_{"< Назад"}, ForwardBtn_{"Вперёд >"}, RefreshBtn_{"Обновить"},
      StopBtn_{"Стоять!"};
  // The true gives the combo box an entry, without which get_entry() would have nothing to return.
  Gtk::ComboBoxText URLs_{true};
  Gtk::Label Status_{"KettleFox"};
  TWebBrowser Browser_;
  // Takes Browser_ when built and is called by Idle_, so it stands between them: members are
  // destroyed in reverse order, each before what it uses.
  TMainForm Form_;
  TIdleUpdater Idle_;
  // Finds an address's row by its handle when it moves, even if two rows show the same text.
  std::map<TAddressList::Handle, Gtk::TreeRowReference> Rows_;
};

}  // namespace yikes
