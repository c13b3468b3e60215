#pragma once
// The main window's behaviour: the handlers that turn the user's commands and
// the engine's reports into navigation and display updates.
//
// Events from the shell: the handlers below, named after control and event.
// State: the visit history, the address list, PendingUrlsUpdate, and the
//        visibility of the band container and the status bar.
// Calls back: the views of Views.h; every navigation ends in IBrowser::Navigate
//        with the address box's text (OpenAddress).
// Its actions are those of the command table (core/Commands.h).
#include <string>
#include <string_view>
#include <utility>

#include "core/Action.h"
#include "core/AddressList.h"
#include "core/Commands.h"
#include "core/Views.h"
#include "core/VisitHistory.h"

namespace yikes {

struct TMainFormViews {
  IMainWindow& Window;
  IAddressBox& URLs;
  IStatusBar& StatusBar1;
  IBrowser& WebBrowser1;
  IAboutDialog* Form1 = nullptr;  // may come later than the main window
};

class TMainForm : public IBrowserEvents {
 public:
  explicit TMainForm(TMainFormViews views);
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // Window life.
  void FormCreate();
  void FormDestroy();
  void SetAboutDialog(IAboutDialog* dialog) { Views_.Form1 = dialog; }
  // Delivers a message posted through IMainWindow::PostMessage.
  void Dispatch(unsigned message);

  // The navigation primitive: the address box's text, unaltered, to the engine.
  void OpenAddress();
  // Opens the first address, or the start page when none was given.
  void WMStartPage();
  // What the window opens first in place of the start page: an address
  // from outside (the command line, another window's link), opened as if
  // typed. Given before the loop delivers the window's first message.
  void SetFirstAddress(std::string address) { FirstAddress_ = std::move(address); }

  // Address box. Escape puts back the address of the page on screen.
  void URLsKeyDown(unsigned key, unsigned shift);
  void URLsClick();
  // A link button, by its hint.
  void LinksClick(const std::string& senderHint);

  // Action handlers.
  void BackClick();
  void ForwardClick();
  void RefreshClick();
  void StopClick();
  void BackActionUpdate();
  void ForwardActionUpdate();

  void FormKeyDown(unsigned key, unsigned shift);
  // A page command (a key in the page, its context menu) runs the action
  // that the buttons run: updated first, executed only if enabled.
  bool PageCommand(TPageCommand command);
  bool PageCommandEnabled(TPageCommand command);
  void Toolbar3Click(ICheckItem& sender);
  void Statusbar2Click(ICheckItem& sender);
  void Exit1Click();
  void ToolButton2Click();
  void About1Click();
  void SendMail1Execute();
  // «Новое окно»: a main window of its own with the start page.
  void NewWindowExecute();

  // Engine events.
  void WebBrowser1BeforeNavigate2(const std::string& url) override;
  void WebBrowser1DownloadBegin() override;
  void WebBrowser1DownloadComplete() override;
  void WebBrowser1DocumentComplete(const std::string& url) override;
  // Back and Forward pass over it from now on.
  void PageLeftByItself(const std::string& url) override;

  // Action update occasions: idle time (through the visible, bound tool
  // buttons of an enabled window) and the opening of the View menu.
  void ApplicationIdle();
  void ViewMenuPopup();

  TAction BackAction;
  TAction ForwardAction;
  TAction StopAction;
  TAction RefreshAction;
  TAction SendMail1;
  TAction NewWindowAction;
  // An action of the command table by name; throws if there is none.
  TAction& Action(std::string_view name);

  const TVisitHistory& History() const { return History_; }
  const TAddressList& URLsItems() const { return URLsItems_; }
  bool PendingUrlsUpdate() const { return PendingUrlsUpdate_; }
  // The address of the page on screen as last known, as shown (without its
  // user-info): the page at rest, or else the last report.
  const std::string& PageAddress() const { return PageAddress_; }
  bool CoolBarVisible() const { return CoolBarVisible_; }
  bool StatusBarVisible() const { return StatusBarVisible_; }
  // False while a modal dialog disables the window.
  bool WindowEnabled() const { return WindowEnabled_; }

 private:
  // Runs the update of every action of the command table that has one.
  void UpdateActions();

  TMainFormViews Views_;
  TVisitHistory History_;
  TAddressList URLsItems_;
  bool PendingUrlsUpdate_ = false;
  std::string PageAddress_;
  std::string FirstAddress_;
  bool CoolBarVisible_ = true;
  bool StatusBarVisible_ = true;
  bool WindowEnabled_ = true;
};

}  // namespace yikes
