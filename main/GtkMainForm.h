#pragma once
// The main window: loaded from its description in the resources, the band
// container and the web view made in code. Its controls run the actions the
// description names; the rest of each control named in the command table
// (core/Commands.h) is wired to the window's logic (TMainForm) by walking
// the table's rows, and its keys are those of the shortcut table
// (core/Shortcuts.h). Every signal the window listens to is connected in
// the constructor and the functions it calls (Wire*). Quitting, however
// asked for, first asks the page (which may ask the user whether to leave
// it), then the user while downloads run; Ctrl+Shift+Y anywhere in the
// window brings the downloads window. F11 gives the page the whole screen,
// the window's bars hidden, and F11 again brings them back; a page's own
// full screen hides them too while it lasts, and leaves the window as F11
// had it.
#include <gtkmm.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "browser/WebBrowser.h"
#include "core/Constants.h"
#include "core/MainForm.h"
#include "main/GtkAddressBox.h"
#include "main/GtkCoolBar.h"
#include "main/IdleUpdater.h"
#include "page/PageArea.h"
#include "page/PageWindows.h"
#include "support/NextFrame.h"
#include "support/Picture.h"
#include "support/ScopedConnection.h"
#include "support/SourceId.h"

namespace yikes {

class GtkMainForm : public Gtk::ApplicationWindow,
                    private IMainWindow,
                    private IStatusBar,
                    private IPageCommands,
                    private IFullScreenWindow {
 public:
  // Loads the window from its description; it is shown at once. Throws when
  // the description lacks a control. `shared`: what the application's
  // windows share; without it (a test's window) the window makes its own.
  static std::unique_ptr<GtkMainForm> Create(TProcessServices* shared = nullptr);

  // For Gtk::Builder::get_widget_derived only.
  GtkMainForm(BaseObjectType* object, const Glib::RefPtr<Gtk::Builder>& builder,
              TProcessServices* shared);
  ~GtkMainForm() override;
  GtkMainForm(const GtkMainForm&) = delete;
  GtkMainForm& operator=(const GtkMainForm&) = delete;

  Gtk::Window& Window() { return *this; }
  TMainForm& Form() { return Form_; }
  TWebBrowser& Browser() { return WebBrowser1_; }
  TPageArea& PageArea() { return *PageArea_; }
  TPageWindows& PageWindows() { return *Windows_; }
  TProcessServices& Shared() { return *Shared_; }
  GtkAddressBox& URLs() { return *URLs_; }
  GtkCoolBar& CoolBar() { return CoolBar1_; }
  TIdleUpdater& Idle() { return *Idle_; }
  // A control of the window description, by name; throws if absent.
  template <class T>
  T& Get(const char* name) {
    T* widget = nullptr;
    Builder_->get_widget(name, widget);
    if (widget == nullptr) throw std::runtime_error(std::string("MainForm.ui lacks ") + name);
    return *widget;
  }
  int StopImageIndex() const { return StopImage_; }
  // Runs a command of the window's logic once the activation that asked for
  // it (a menu item's) has returned: a modal dialog then runs on its own.
  void RunAfterActivation(TFormHandler click);

  // Set by the application. Opens a main window of its own on an address,
  // as if typed there ("" for the start page): «Новое окно», or a link the
  // user opens in a new window from this window's page or a window its
  // pages opened. Unset, nothing.
  std::function<void(const std::string& address)> OnNewWindow;
  // Ends the program (Выход); unset, Выход closes this window alone.
  std::function<void()> OnQuit;
  // The about dialog as this window shows it; held by the window.
  void SetAboutDialog(std::unique_ptr<IAboutDialog> dialog) {
    AboutDialog_ = std::move(dialog);
    Form_.SetAboutDialog(AboutDialog_.get());
  }
  // Whether no other main window of the application stays open when this
  // one closes: then running downloads are asked about first.
  bool LastMainWindow();
  // Whether F11 has made the window full screen.
  bool WindowFullScreen() const { return WindowFull_; }

 private:
  class HotButton;
  class CheckItem;
  // Reports of the engine on their way to the form; each arms the idle update.
  class EventForwarder : public IBrowserEvents {
   public:
    EventForwarder(IBrowserEvents& form, TIdleUpdater& idle) : Form_(form), Idle_(idle) {}
    void WebBrowser1BeforeNavigate2(const std::string& url) override;
    void WebBrowser1DownloadBegin() override;
    void WebBrowser1DownloadComplete() override;
    void WebBrowser1DocumentComplete(const std::string& url) override;
    void PageLeftByItself(const std::string& url) override;

   private:
    IBrowserEvents& Form_;
    TIdleUpdater& Idle_;
  };

  void WireActions();
  void WireButtons();
  void WireMenus();
  HotButton& AddHotButton(const char* name, const std::vector<TPicture>& normal,
                          const std::vector<TPicture>& hot, int index);
  bool WindowKeyPress(GdkEventKey* event);
  // The window's own keys, whatever control has the focus.
  bool ShortcutKeyPress(GdkEventKey* event);
  // Activates the action of the full name ("win.back"): false if none.
  bool ActivateAction(const std::string& name);
  // Ctrl+L, Alt+D, F6: the address box with all its text selected.
  bool FocusAddressBox();
  // Every way to close the window comes here: the menu, the tool button,
  // the window manager. The page and the running downloads may keep it.
  bool on_delete_event(GdkEventAny* event) override;
  void WindowActivated();
  // Marks the window "dark" while its theme's face is dark.
  void FollowThemeShade();
  void WireMenuLetters(Gtk::MenuShell& shell);
  static gboolean RunLaterClick(gpointer self);
  bool MenuKeyPress(Gtk::MenuShell& shell, GdkEventKey* event);

  // IMainWindow
  void PostMessage(unsigned message) override;
  void Close() override;
  void Quit() override;
  void NewWindow() override;
  void SetCoolBarVisible(bool visible) override;
  void SetStatusBarVisible(bool visible) override;
  void SetStopImageIndex(int index) override;
  void SendMail(const std::string& uri) override;
  // IStatusBar
  void SetPanelText(const std::string& text) override;
  // IFullScreenWindow
  void PageFullScreen(bool full) override;
  // F11: the window full screen or back.
  void ToggleFullScreen();
  // The menu, the bands and the status bar, as the user set them unless
  // the window or its page has the whole screen.
  void ShowBars();
  bool on_window_state_event(GdkEventWindowState* event) override;
  // IPageCommands: the buttons' actions.
  bool Enabled(TPageCommand command) override { return Form_.PageCommandEnabled(command); }
  bool Run(TPageCommand command) override { return Form_.PageCommand(command); }

  Glib::RefPtr<Gtk::Builder> Builder_;
  GtkCoolBar CoolBar1_;
  TWebBrowser WebBrowser1_;
  std::unique_ptr<GtkAddressBox> URLs_;
  TMainForm Form_;
  std::unique_ptr<IAboutDialog> AboutDialog_;
  std::unique_ptr<TIdleUpdater> Idle_;
  std::unique_ptr<EventForwarder> Events_;
  Glib::RefPtr<Gio::SimpleActionGroup> Actions_;
  std::vector<TPicture> NavigatorImages_, NavigatorHotImages_, LinksImages_, LinksHotImages_;
  std::map<std::string, std::unique_ptr<HotButton>> HotButtons_;
  std::vector<std::unique_ptr<CheckItem>> CheckItems_;
  Gtk::Widget* StatusBar1_ = nullptr;
  Gtk::Label* StatusPanel_ = nullptr;
  std::unique_ptr<TNextFrame> PanelText_;
  // Messages posted and not yet delivered.
  std::vector<TScopedConnection> Posted_;
  Gtk::MenuBar* MainMenu1_ = nullptr;
  // A menu command that runs once its activation has returned.
  TFormHandler LaterClick_ = nullptr;
  TSourceId LaterClickSource_;
  int StopImage_ = StopImageIdle;
  Gtk::Widget* CoolBarHolder_ = nullptr;
  // The status bar as the user set it.
  bool StatusWanted_ = true;
  // Full screen by F11, and the page's own full screen.
  bool WindowFull_ = false;
  bool PageFull_ = false;
  // The page gave the screen back while F11 holds it: the engine restores
  // the window, which goes full screen again.
  bool Refill_ = false;
  // The page has let the window close, for the next close only.
  bool PageLetGo_ = false;
  // The window's own when it has no application's: its downloads go
  // before the browser.
  std::unique_ptr<TProcessServices> OwnShared_;
  TProcessServices* Shared_ = nullptr;
  // The windows the pages opened: go before the browser and the downloads.
  std::unique_ptr<TPageWindows> Windows_;
  // Holds the view: goes before the browser and the windows.
  std::unique_ptr<TPageArea> PageArea_;
};

}  // namespace yikes
