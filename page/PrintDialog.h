#pragma once
// The print dialog of a page: the toolkit's, titled with the page's site,
// over the page's window but holding nothing, so that the user can still
// navigate, close the window or quit while it is up; going elsewhere closes
// it. One at a time: asked again, the open one comes to the front. The last
// print's choices are offered again.
//
// In:    the user's Ctrl+P; the page's print() the browser let through; the
//        user leaving the page.
// State: the open dialog; the last print's choices.
// Out:   the print, to the browser.
#include <gtkmm.h>
#include <gtkmm/printunixdialog.h>

#include <memory>

#include "browser/WebBrowser.h"
#include "support/DeleteLater.h"

namespace yikes {

class TPrintDialog {
 public:
  explicit TPrintDialog(TWebBrowser& browser);
  ~TPrintDialog();
  TPrintDialog(const TPrintDialog&) = delete;
  TPrintDialog& operator=(const TPrintDialog&) = delete;

  // Shows the dialog, or brings the open one to the front.
  void Show();
  // Closes the open dialog, printing nothing.
  void Close();
  // The open dialog, or null.
  Gtk::PrintUnixDialog* Window() const { return Open_.get(); }

 private:
  void Answered(int response);

  TWebBrowser& Browser_;
  std::unique_ptr<Gtk::PrintUnixDialog> Open_;
  TDeleteLater Closing_;
  Glib::RefPtr<Gtk::PrintSettings> Settings_;
  Glib::RefPtr<Gtk::PageSetup> Setup_;
};

}  // namespace yikes
