#pragma once
// A window that a page opened on a click: the opener's related view in a
// plain window titled after its page, under a line with the page's address,
// never larger than the work area of the opener's screen. Its page finds,
// prints and zooms as the main window's does.
#include <gtkmm.h>

#include <list>
#include <memory>
#include <vector>

#include "browser/PageArea.h"
#include "browser/WebBrowser.h"

namespace yikes {

class TPopupWindow : public Gtk::Window {
 public:
  TPopupWindow(TWebBrowser& opener, TPopupList& list);
  ~TPopupWindow() override;

  TWebBrowser& Browser() { return Browser_; }
  // Read-only: what the page is, whatever it says of itself.
  Gtk::Entry& AddressLine() { return Address_; }
  TPageArea& PageArea() { return *Page_; }

 private:
  static void ReadyToShow(WebKitWebView* view, gpointer self) noexcept;
  static void CloseRequested(WebKitWebView* view, gpointer self) noexcept;
  static void TitleChanged(GObject* view, GParamSpec*, gpointer self) noexcept;
  static void UriChanged(GObject* view, GParamSpec*, gpointer self) noexcept;
  bool on_delete_event(GdkEventAny* event) override;
  void ShowTitle();
  // Hands the error being handled to the browser's error route.
  void Fail() noexcept;

  TWebBrowser Browser_;
  TPopupList& List_;
  Gtk::Box Box_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Entry Address_;
  std::unique_ptr<TPageArea> Page_;
  GdkRectangle WorkArea_;
  gulong Ids_[4] = {};
};

// The windows opened from one main browser, its pages' and theirs.
class TPopupList {
 public:
  TPopupList() = default;
  TPopupList(const TPopupList&) = delete;
  TPopupList& operator=(const TPopupList&) = delete;
  ~TPopupList();

  TPopupWindow& Open(TWebBrowser& opener);
  // Hides the window at once; it is destroyed once the loop is idle, out of
  // its own signal handlers.
  void Close(TPopupWindow& window);
  std::vector<TPopupWindow*> Windows() const;

 private:
  std::list<std::unique_ptr<TPopupWindow>> Open_;
  std::list<std::unique_ptr<TPopupWindow>> Closing_;
  sigc::connection Sweep_;
};

}  // namespace yikes
