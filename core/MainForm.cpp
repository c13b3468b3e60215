#include "core/MainForm.h"

#include <stdexcept>

#include "core/AddressShown.h"
#include "core/Commands.h"
#include "core/Constants.h"
#include "core/SendMail.h"

namespace yikes {

TMainForm::TMainForm(TMainFormViews views) : Views_(views) {
  for (const TActionRow& row : ActionRows()) {
    TAction& action = this->*row.Action;
    action.SetEnabled(row.EnabledAtStart);
    action.OnExecute = [this, execute = row.Execute] { (this->*execute)(); };
    if (row.Update) action.OnUpdate = [this, update = row.Update] { (this->*update)(); };
  }
}

TAction& TMainForm::Action(std::string_view name) {
  const TActionRow* row = FindActionRow(name);
  if (row == nullptr) throw std::invalid_argument("no action " + std::string(name));
  return this->*row->Action;
}

void TMainForm::FormCreate() {
  History_.Clear();
  // The start page opens only once the loop runs, after every window exists.
  Views_.Window.PostMessage(WM_STARTPAGE);
}

void TMainForm::FormDestroy() { History_.Clear(); }

void TMainForm::Dispatch(unsigned message) {
  if (message == WM_STARTPAGE) WMStartPage();
}

void TMainForm::OpenAddress() {
  // What the user typed is on its way: reports may show in the box again.
  Views_.URLs.EndUserEdit();
  // Set before Navigate, so a report from within the call already sees it.
  PendingUrlsUpdate_ = true;
  Views_.WebBrowser1.Navigate(Views_.URLs.Text());
}

void TMainForm::WMStartPage() {
  Views_.URLs.SetText(FirstAddress_.empty() ? std::string(StartPageAddress) : FirstAddress_);
  OpenAddress();
}

void TMainForm::URLsKeyDown(unsigned key, unsigned /*shift*/) {
  if (key == VK_RETURN) OpenAddress();
  if (key == VK_ESCAPE && Views_.URLs.UserEditing()) Views_.URLs.SetText(PageAddress_);
}

void TMainForm::URLsClick() { OpenAddress(); }

void TMainForm::LinksClick(const std::string& senderHint) {
  if (senderHint.empty()) return;
  Views_.URLs.SetText(senderHint);
  OpenAddress();
}

void TMainForm::BackClick() {
  Views_.URLs.SetText(History_.BackTarget());
  OpenAddress();
}

void TMainForm::ForwardClick() {
  Views_.URLs.SetText(History_.ForwardTarget());
  OpenAddress();
}

// Opens whatever the address box holds now, not the engine's reload.
void TMainForm::RefreshClick() { OpenAddress(); }

void TMainForm::StopClick() { Views_.WebBrowser1.Stop(); }

void TMainForm::BackActionUpdate() { BackAction.SetEnabled(History_.CanGoBack()); }

void TMainForm::ForwardActionUpdate() { ForwardAction.SetEnabled(History_.CanGoForward()); }

void TMainForm::FormKeyDown(unsigned key, unsigned shift) {
  if (shift != ssAlt) return;
  // The buttons follow their actions, so their Enabled is the action's.
  if (key == VK_RIGHT && ForwardAction.Enabled()) {
    ForwardAction.Execute();
    return;
  }
  if (key == VK_LEFT && BackAction.Enabled()) BackAction.Execute();
}

bool TMainForm::PageCommand(TPageCommand command) {
  return (this->*PageCommandAction(command)).Execute();
}

bool TMainForm::PageCommandEnabled(TPageCommand command) {
  TAction& action = this->*PageCommandAction(command);
  action.Update();
  return action.Enabled();
}

void TMainForm::Toolbar3Click(ICheckItem& sender) {
  sender.SetChecked(!sender.Checked());
  CoolBarVisible_ = sender.Checked();
  Views_.Window.SetCoolBarVisible(CoolBarVisible_);
}

void TMainForm::Statusbar2Click(ICheckItem& sender) {
  sender.SetChecked(!sender.Checked());
  StatusBarVisible_ = sender.Checked();
  Views_.Window.SetStatusBarVisible(StatusBarVisible_);
}

void TMainForm::Exit1Click() { Views_.Window.Quit(); }

void TMainForm::ToolButton2Click() { Views_.Window.Close(); }

void TMainForm::About1Click() {
  if (Views_.Form1 == nullptr) return;
  // A modal dialog disables the window: no idle updates reach it meanwhile.
  WindowEnabled_ = false;
  struct Reenable {
    bool& Flag;
    ~Reenable() { Flag = true; }
  } reenable{WindowEnabled_};
  Views_.Form1->ShowModal();
}

void TMainForm::SendMail1Execute() { Views_.Window.SendMail(MailUri()); }

void TMainForm::NewWindowExecute() { Views_.Window.NewWindow(); }

void TMainForm::WebBrowser1BeforeNavigate2(const std::string& url) {
  History_.RecordVisit(url);
  if (PendingUrlsUpdate_) {
    PendingUrlsUpdate_ = false;
    const TAddressList::TPromoted promoted = URLsItems_.Promote(url);
    if (promoted.Inserted)
      Views_.URLs.ListInsertedFirst(promoted.Entry);
    else
      Views_.URLs.ListMovedFirst(promoted.Entry);
  }
  PageAddress_ = WithoutUserInfo(url);
  // Never over what the user is typing.
  if (!Views_.URLs.UserEditing()) Views_.URLs.SetText(PageAddress_);
  Views_.StatusBar1.SetPanelText(PageAddress_);
}

void TMainForm::WebBrowser1DocumentComplete(const std::string& url) {
  // At rest, box and status name the page on screen, whatever frames or
  // navigations that came to nothing reported last.
  if (!url.empty()) PageAddress_ = WithoutUserInfo(url);
  if (PageAddress_.empty()) return;
  if (!Views_.URLs.UserEditing()) Views_.URLs.SetText(PageAddress_);
  Views_.StatusBar1.SetPanelText(PageAddress_);
}

void TMainForm::PageLeftByItself(const std::string& url) { History_.PassOver(url); }

void TMainForm::WebBrowser1DownloadBegin() { Views_.Window.SetStopImageIndex(StopImageLoading); }

void TMainForm::WebBrowser1DownloadComplete() { Views_.Window.SetStopImageIndex(StopImageIdle); }

void TMainForm::ApplicationIdle() {
  // The updated actions are reached through their tool buttons, which are
  // not showing while the band container is hidden.
  if (!WindowEnabled_ || !CoolBarVisible_) return;
  UpdateActions();
}

void TMainForm::ViewMenuPopup() { UpdateActions(); }

void TMainForm::UpdateActions() {
  // Each action's update handler is bound to it when the form is built.
  for (const TActionRow& row : ActionRows())
    if (row.Update) (this->*row.Action).Update();
}

}  // namespace yikes
