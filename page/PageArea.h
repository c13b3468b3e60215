#pragma once
// The browser area of a window, and what its page asks of the window: the
// page with its link preview, the find bar below it, the page's script
// dialogs, login prompts and drop-down lists, and the keys that act on the
// page while the focus is in the area: Ctrl+F finds, Ctrl+P prints, Ctrl+plus (or equal, or
// the keypad's plus), Ctrl+minus, Ctrl+0 and the wheel with Ctrl zoom; F5
// and Ctrl+R reload, Escape stops a load (or leaves the page's full screen),
// Alt+Left and Alt+Right go back and forward, as the window's commands. The
// zoom is the window's, for the run. Windows the page opens and its
// downloads go to the windows of its main window (TPageWindows). Its file
// choosers, links to other programs and its site's asks for permissions are
// asked from here too (the answers are the process's), and its
// notifications go to the desktop.
//
// In:    the browser's page events (it is the browser's IPageEvents while it
//        lives); the user's keys and clicks on its bars.
// Out:   the browser's commands (print, block dialogs); errors to the
//        browser's error route.
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "browser/PageEvents.h"
#include "browser/WebBrowser.h"
#include "page/AddressSign.h"
#include "page/ColorChooser.h"
#include "page/DownloadBar.h"
#include "page/FileChooser.h"
#include "page/FindBar.h"
#include "page/FullScreenNotice.h"
#include "page/LinkPreview.h"
#include "page/LoginPrompts.h"
#include "page/OptionList.h"
#include "page/PermissionBar.h"
#include "page/PrintDialog.h"
#include "page/ProgramLinks.h"
#include "page/ScriptDialogs.h"

namespace yikes {

class TPageWindows;

// What the window around a page does for it; only a window the page opened
// has one.
class IPageWindow {
 public:
  virtual ~IPageWindow() = default;
  // Ready to show, at the size the page asked for (0 wide for none).
  virtual void Ready(const GdkRectangle& geometry) = 0;
  virtual void CloseAsked() = 0;
  virtual void TitleChanged(const std::string& title, const std::string& address) = 0;
};

// The window around a page while the page has the whole screen: it hides
// its own bars, and brings them back as they were.
class IFullScreenWindow {
 public:
  virtual ~IFullScreenWindow() = default;
  virtual void PageFullScreen(bool full) = 0;
};

// The commands of the window around a page that the page's keys and context
// menu run; the main window's are its actions. A window without them has the
// engine's own.
class IPageCommands {
 public:
  virtual ~IPageCommands() = default;
  virtual bool Enabled(TPageCommand command) = 0;
  // Whether it ran.
  virtual bool Run(TPageCommand command) = 0;
};

class TPageArea : public IPageEvents {
 public:
  // Packs the page and the find bar into `holder`, a vertical box; takes
  // them out again when destroyed. `window` may be null.
  TPageArea(TWebBrowser& browser, Gtk::Box& holder, TPageWindows& windows,
            IPageWindow* window = nullptr);
  ~TPageArea() override;
  TPageArea(const TPageArea&) = delete;
  TPageArea& operator=(const TPageArea&) = delete;

  // The window's commands, or null for the engine's own; `commands` outlives
  // the area.
  void SetCommands(IPageCommands* commands) { Commands_ = commands; }
  // The window whose bars make way for the page's full screen, or null;
  // `window` outlives the area.
  void SetFullScreenWindow(IFullScreenWindow* window) { FullWindow_ = window; }
  // Whether the page has the whole screen.
  bool FullScreen() const { return FullScreen_; }
  TFullScreenNotice& FullScreenNotice() { return Notice_; }

  // The line above the page that names it: it gets the page's sign and the
  // load's progress. `line` outlives the area.
  void SetAddressLine(Gtk::Entry& line, std::string name);
  void DropAddressLine() { Sign_.reset(); }
  // Null before SetAddressLine.
  TAddressSign* Sign() { return Sign_.get(); }

  TWebBrowser& Browser() { return Browser_; }
  TFindBar& FindBar() { return FindBar_; }
  TLinkPreview& LinkPreview() { return Preview_; }
  TScriptDialogs& Dialogs() { return Dialogs_; }
  TLoginPrompts& Logins() { return Logins_; }
  TPrintDialog& PrintDialog() { return PrintDialog_; }
  TDownloadBars& DownloadBars() { return Bars_; }
  TPermissionBars& PermissionBars() { return PermissionBars_; }
  TProgramLinks& ProgramLinks() { return Links_; }
  TFileChooser& FileChooser() { return Files_; }
  TColorChooser& ColorChooser() { return Colors_; }
  TOptionList& OptionList() { return Options_; }

  double Zoom() const;
  void ZoomIn();
  void ZoomOut();
  void ResetZoom();
  // The area's keys that work anywhere in its window (find, print, zoom, and
  // Escape out of the page's full screen): true when taken.
  bool WindowKey(const GdkEventKey& event);
  // The print dialog, over the page's window and holding nothing; printing
  // goes on after it closes.
  void Print() { PrintDialog_.Show(); }

 private:
  // IPageEvents
  TWebBrowser* OpenWindow(TWebBrowser& opener) override;
  void WindowReady(const GdkRectangle& geometry) override;
  void WindowCloseAsked() override;
  void OpenInNewMainWindow(const std::string& uri) override;
  void TitleChanged(const std::string& title, const std::string& address) override;
  void DownloadStarted(WebKitDownload* download) override;
  void DownloadUnasked(WebKitDownload* download) override;
  void ScriptDialog(WebKitScriptDialog* dialog, bool offerBlock) override;
  bool ScriptDialogsOpen() const override { return Dialogs_.Open(); }
  void CloseScriptDialogs(bool leave) override { Dialogs_.CloseAll(leave); }
  void LoginAsked(WebKitAuthenticationRequest* request) override { Logins_.Ask(request); }
  void PrintAsked() override { PrintDialog_.Show(); }
  void OtherProgramAsked(const std::string& uri, const std::string& site) override {
    Links_.Ask(uri, site);
  }
  void FilesAsked(WebKitFileChooserRequest* request) override { Files_.Show(request); }
  TPermissionStore* Permissions() override;
  bool PermissionAsked(const TPermissionQuestion& question) override;
  void PermissionsGone() override { PermissionBars_.Clear(); }
  void NotificationShown(WebKitNotification* notification, const std::string& site) override;
  void ColorAsked(WebKitColorChooserRequest* request) override { Colors_.Show(request); }
  void OptionMenuAsked(WebKitOptionMenu* menu, const GdkRectangle& field) override {
    Options_.Show(menu, field);
  }
  void UserLeaves() override;
  void LinkHovered(const THoveredLink& link) override { Preview_.Show(link); }
  void PageCommitted() override;
  void SecurityKnown(TPageSecurity security) override;
  void LoadProgress(double fraction, bool loading) override;
  void FindFailed() override { FindBar_.NotFound(); }
  void MatchesCounted(unsigned count) override { FindBar_.Counted(count); }
  void PointerLocked() override;
  void FullScreenEntered() override;
  void FullScreenLeft() override;
  bool CommandEnabled(TPageCommand command) override;
  void RunCommand(TPageCommand command) override { RunCommandOf(command); }
  bool PageKey(const GdkEventKey& event) override;
  bool PageScroll(const GdkEventScroll& event) override;

  void SetZoom(double level);
  // Escape gives back what the page took: the pointer, as the engine does
  // too, and the whole screen, the key taken.
  bool EscapeKey(const GdkEventKey& event);
  bool RunCommandOf(TPageCommand command);

  TWebBrowser& Browser_;
  Gtk::Box& Holder_;
  TPageWindows& Windows_;
  IPageWindow* Window_;
  IPageCommands* Commands_ = nullptr;
  IFullScreenWindow* FullWindow_ = nullptr;
  // The bars above and below the page, each in a box of its own that the
  // page's full screen hides while the bars keep their own state.
  Gtk::Box Above_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box Below_{Gtk::ORIENTATION_VERTICAL};
  TDownloadBars Bars_;
  TPermissionBars PermissionBars_;
  TLinkPreview Preview_;
  TFindBar FindBar_;
  TFullScreenNotice Notice_;
  bool FullScreen_ = false;
  bool PointerTaken_ = false;  // allowed since the last Escape or document
  TScriptDialogs Dialogs_;
  TLoginPrompts Logins_;
  TPrintDialog PrintDialog_;
  TProgramLinks Links_;
  TFileChooser Files_;
  TColorChooser Colors_;
  TOptionList Options_;
  std::unique_ptr<TAddressSign> Sign_;
  // The wheel's smooth steps, added up to whole ones.
  double Wheel_ = 0;
};

}  // namespace yikes
