#pragma once
// A window that a page opened on a click: the opener's related view in a
// plain window titled after its page as PageWindowTitle allows, under a line
// with the page's address, never larger than the work area of the opener's
// screen. Its page finds, prints and zooms as the main window's does, and
// has the whole screen as the main window's does.
#include <gtkmm.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "browser/WebBrowser.h"
#include "page/PageArea.h"
#include "support/DeleteLater.h"

namespace yikes {

class TPopupList;
class TPageWindows;

class TPopupWindow : public Gtk::Window, private IPageWindow, private IFullScreenWindow {
 public:
  TPopupWindow(TWebBrowser& opener, TPopupList& list, TPageWindows& windows);
  ~TPopupWindow() override;

  TWebBrowser& Browser() { return Browser_; }
  // Read-only: what the page is, whatever it says of itself.
  Gtk::Entry& AddressLine() { return Address_; }
  TPageArea& PageArea() { return *Page_; }

 private:
  // IPageWindow
  void Ready(const GdkRectangle& geometry) override;
  void CloseAsked() override;
  void TitleChanged(const std::string& title, const std::string& address) override;
  bool on_delete_event(GdkEventAny* event) override;
  // IFullScreenWindow: the address line makes way.
  void PageFullScreen(bool full) override { Address_.set_visible(!full); }

  TWebBrowser Browser_;
  TPopupList& List_;
  Gtk::Box Box_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Entry Address_;
  std::unique_ptr<TPageArea> Page_;
  GdkRectangle WorkArea_;
};

// The windows opened from one main browser, its pages' and theirs.
class TPopupList {
 public:
  TPopupList() = default;
  TPopupList(const TPopupList&) = delete;
  TPopupList& operator=(const TPopupList&) = delete;
  ~TPopupList();

  TPopupWindow& Open(TWebBrowser& opener, TPageWindows& windows);
  // Hides the window at once; it is destroyed once the loop is idle, out of
  // its own signal handlers.
  void Close(TPopupWindow& window);
  std::vector<TPopupWindow*> Windows() const;

 private:
  std::list<std::unique_ptr<TPopupWindow>> Open_;
  TDeleteLater Closing_;
};

}  // namespace yikes
