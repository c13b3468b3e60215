#pragma once
// What the main window's logic needs of its controls, the engine and the
// window. The toolkit shell implements these; the tests fake them.
#include <string>

#include "core/AddressList.h"

namespace yikes {

// The editable line of the address box. Its list is the form's TAddressList;
// the box mirrors every change of it.
class IAddressBox {
 public:
  virtual ~IAddressBox() = default;
  virtual std::string Text() const = 0;
  // Sets the text; ends the user's edit.
  virtual void SetText(const std::string& text) = 0;
  // Whether the box has the focus and the user has changed its text since
  // the program last set it.
  virtual bool UserEditing() const = 0;
  // The text the user typed goes on its way: the box is the program's again.
  virtual void EndUserEdit() = 0;
  virtual void ListInsertedFirst(TAddressList::Handle entry) = 0;
  virtual void ListMovedFirst(TAddressList::Handle entry) = 0;
};

class IStatusBar {
 public:
  virtual ~IStatusBar() = default;
  virtual void SetPanelText(const std::string& text) = 0;
};

// The web engine. Navigate returns at once; what follows comes as events
// (IBrowserEvents). Either may throw on failure.
class IBrowser {
 public:
  virtual ~IBrowser() = default;
  virtual void Navigate(const std::string& url) = 0;
  virtual void Stop() = 0;
};

// What the engine reports, on the UI thread, one at a time: BeforeNavigate2
// before each navigation of the page or of a frame (fragment jumps included,
// those a script makes faster than a person could merged into the last; a
// server redirect is not reported again); DownloadBegin and DownloadComplete
// in pairs around each load of the page; DocumentComplete once the page is
// at rest (its load ended in any way, or a navigation came to nothing), with
// the address of the top-level page on screen, or empty when there is none
// (the browser's own page stands for the address last asked for). Only a
// navigation the user started shows its address before it is on screen:
// every other report is followed by DocumentComplete at once. PageLeftByItself
// comes before the report of a page's own navigation away from `url` made
// as soon as it came, without the user's doing.
class IBrowserEvents {
 public:
  virtual ~IBrowserEvents() = default;
  virtual void WebBrowser1BeforeNavigate2(const std::string& url) = 0;
  virtual void WebBrowser1DownloadBegin() = 0;
  virtual void WebBrowser1DownloadComplete() = 0;
  virtual void WebBrowser1DocumentComplete(const std::string& url) = 0;
  virtual void PageLeftByItself(const std::string& url) = 0;
};

// A menu item that shows a check mark; it does not toggle by itself.
class ICheckItem {
 public:
  virtual ~ICheckItem() = default;
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
};

class IAboutDialog {
 public:
  virtual ~IAboutDialog() = default;
  // Blocks until closed; returns the modal result.
  virtual int ShowModal() = 0;
};

// The main window itself and its containers.
class IMainWindow {
 public:
  virtual ~IMainWindow() = default;
  // Queues a message to the window; it is delivered once the loop runs.
  virtual void PostMessage(unsigned message) = 0;
  // Closes this window alone.
  virtual void Close() = 0;
  // Ends the program: every main window closes, each asking its page first.
  virtual void Quit() = 0;
  // Opens another main window, with the start page.
  virtual void NewWindow() = 0;
  virtual void SetCoolBarVisible(bool visible) = 0;
  virtual void SetStatusBarVisible(bool visible) = 0;
  virtual void SetStopImageIndex(int index) = 0;
  // Hands a mailto: address to the user's mail client; when nothing takes
  // it, shows the "Error sending mail" box.
  virtual void SendMail(const std::string& uri) = 0;
};

}  // namespace yikes
