#pragma once
// What a page asks of the window around it, as the engine binding reports it
// to the room above: the page area with its bars and the browser's windows.
// The binding has decided first what the page may have (one window a click,
// one download an action, dialogs not blocked); what comes here is the
// room's to show. All on the UI thread; the binding catches what a handler
// throws and hands it to its error route.
//
// By concern, one interface each; every method's default is what a browser
// with no room does: windows, downloads and logins refused, dialogs answered
// as cancelled, nothing shown, no key or command taken. A room implements
// what it shows and leaves the rest.
#include <webkit2/webkit2.h>

#include <string>

#include "core/AddressShown.h"
#include "core/PageCommand.h"
#include "core/PageSecurity.h"
#include "core/PermissionStore.h"

namespace yikes {

class TWebBrowser;

// A site's ask the user is to answer: the site as kept (PermissionSiteKey),
// the permission as kept (PermissionKey), and the question in words.
struct TPermissionQuestion {
  std::string Site;
  std::string Key;
  std::string Text;
};

// The windows the page opens, and its own.
class IPageWindowEvents {
 public:
  virtual ~IPageWindowEvents() = default;
  // The page opens a window the user's click allows: the browser of the new
  // window, made related to `opener`, or null for none.
  virtual TWebBrowser* OpenWindow(TWebBrowser&) { return nullptr; }
  // A window this page opened is ready: `geometry` is the size it asked for
  // (0 wide when it asked none).
  virtual void WindowReady(const GdkRectangle&) {}
  // The page closes its window (window.close()).
  virtual void WindowCloseAsked() {}
  // The user opens a link of the page in a new main window (a middle or
  // Ctrl or Shift click, the context menu); the page stays where it is.
  virtual void OpenInNewMainWindow(const std::string& /*uri*/) {}
};

// What the page asks the user: its dialogs and prompts.
class IPagePrompts {
 public:
  virtual ~IPagePrompts() = default;
  // A script dialog to show; `offerBlock`: the page asked for one a moment
  // ago, so offer to block its dialogs. The room answers it, once; left
  // alone, the engine answers it as cancelled.
  virtual void ScriptDialog(WebKitScriptDialog*, bool /*offerBlock*/) {}
  // Whether a script dialog of the page is open.
  virtual bool ScriptDialogsOpen() const { return false; }
  // Answers the open script dialogs for the user: `leave` confirms them (a
  // leave-page prompt lets the user go), else they are cancelled.
  virtual void CloseScriptDialogs(bool /*leave*/) {}
  // A site or proxy asks for a user name and password; the room answers the
  // request, once, unless the engine cancels it first. Nobody to ask: the
  // site's own refusal shows, as it would to anyone.
  virtual void LoginAsked(WebKitAuthenticationRequest* request) {
    webkit_authentication_request_authenticate(request, nullptr);
  }
  // The page asks to print (window.print()) on the user's click or key press:
  // the room shows its print dialog, the one Ctrl+P shows.
  virtual void PrintAsked() {}
  // The user clicked or typed a link the engine does not show (mailto:,
  // tel: …): the room offers it to the desktop's program for it. `site`:
  // the host of the page whose link it is, "" for one typed.
  virtual void OtherProgramAsked(const std::string& /*uri*/, const std::string& /*site*/) {}
  // The page's file field asks for files on the user's click or key press:
  // the room shows its chooser and answers the request, once.
  virtual void FilesAsked(WebKitFileChooserRequest* request) {
    webkit_file_chooser_request_cancel(request);
  }
  // The run's answers to sites' asks for permissions, which the room keeps;
  // none: every ask refused.
  virtual TPermissionStore* Permissions() { return nullptr; }
  // A site asks for a permission nothing has answered yet: the room asks
  // the user and tells the browser (TWebBrowser::PermissionAnswered); false
  // when it cannot, and the ask is refused.
  virtual bool PermissionAsked(const TPermissionQuestion&) { return false; }
  // The page went with its questions unanswered: they are no longer asked.
  virtual void PermissionsGone() {}
  // The page's colour field asks for a colour (the engine asks only on the
  // user's action): the room shows its chooser and answers the request,
  // once.
  virtual void ColorAsked(WebKitColorChooserRequest* request) {
    webkit_color_chooser_request_cancel(request);
  }
  // The page's drop-down list opens (a <select> clicked, or opened from the
  // keyboard) over `field`, its place in the view: the room shows its own
  // list of the menu's items and answers the menu, once. Nobody to show
  // it: closed as it was.
  virtual void OptionMenuAsked(WebKitOptionMenu* menu, const GdkRectangle& /*field*/) {
    webkit_option_menu_close(menu);
  }
  // The user goes elsewhere: what the page asked for and the user has not
  // answered (its login prompts, its print dialog, its file and colour
  // choosers, its drop-down list) closes, as cancelled.
  virtual void UserLeaves() {}
};

// What the page shows of itself in the room.
class IPageDisplay {
 public:
  virtual ~IPageDisplay() = default;
  // The page's title or address changed; `address` is that of the page on
  // screen, or of the page the browser's own page stands for.
  virtual void TitleChanged(const std::string& /*title*/, const std::string& /*address*/) {}
  // The pointer is over a link, as its preview shows it, or over none
  // (both parts empty).
  virtual void LinkHovered(const THoveredLink& /*link*/) {}
  // Another document is on screen.
  virtual void PageCommitted() {}
  // The sign of the page on screen, once it is there.
  virtual void SecurityKnown(TPageSecurity) {}
  // How far the load has come (0 to 1) while `loading`; not loading, none.
  virtual void LoadProgress(double /*fraction*/, bool /*loading*/) {}
  // The page shows a notification its site (`site`, as the user knows it)
  // was allowed: the room hands it to the desktop.
  virtual void NotificationShown(WebKitNotification*, const std::string& /*site*/) {}
  // The page took the pointer (its requestPointerLock(), allowed): the room
  // tells whose page has it and how to get it back.
  virtual void PointerLocked() {}
  // Find results: the text was not found; `count` matches in the page.
  virtual void FindFailed() {}
  virtual void MatchesCounted(unsigned /*count*/) {}
  // The page takes the whole screen (an element's requestFullscreen() on the
  // user's action, as the engine allows): the room hides its bars, then the
  // engine makes the window full screen.
  virtual void FullScreenEntered() {}
  // The page gives the screen back (Escape, its exitFullscreen(), its going
  // away): the room brings back what it hid, then the engine restores the
  // window.
  virtual void FullScreenLeft() {}
};

// The page's downloads, as the binding has judged them.
class IPageDownloads {
 public:
  virtual ~IPageDownloads() = default;
  // A download the user's action allows: the room asks where and follows it.
  virtual void DownloadStarted(WebKitDownload* download) { webkit_download_cancel(download); }
  // A download no action of the user's is behind: the room holds it, nothing
  // written, until the user says whether to save it.
  virtual void DownloadUnasked(WebKitDownload* download) { webkit_download_cancel(download); }
};

// The window's commands and keys for the page.
class IPageInput {
 public:
  virtual ~IPageInput() = default;
  // The window's own commands for the page (its keys, its context menu):
  // Back and Forward walk the window's history, not the engine's list.
  virtual bool CommandEnabled(TPageCommand) { return false; }
  virtual void RunCommand(TPageCommand) {}
  // Keys and the wheel in the page, before the page sees them: true when
  // the room took them.
  virtual bool PageKey(const GdkEventKey&) { return false; }
  virtual bool PageScroll(const GdkEventScroll&) { return false; }
};

// The whole room of a page.
class IPageEvents : public IPageWindowEvents,
                    public IPagePrompts,
                    public IPageDisplay,
                    public IPageDownloads,
                    public IPageInput {};

}  // namespace yikes
