#pragma once
// Links to other programs, on the room's side: the user's clicked or typed
// mailto:, tel:, magnet: … address goes to the desktop's default program for
// its scheme, through GIO, after a question that names the program and the
// address; with no program set, a message says so. One window at a time, a
// new link's in place of the last; never modal, so the window behind stays
// free. Which links come here at all is the browser's call (its link gate).
//
// In:    the addresses the browser hands on; the user's answer.
// State: the open question or message, and what it is about.
// Out:   the program started with the address.
#include <gtkmm.h>

#include <memory>
#include <string>

#include "browser/WebBrowser.h"
#include "support/DeleteLater.h"
#include "support/ObjectRef.h"

namespace yikes {

class TProgramLinks {
 public:
  explicit TProgramLinks(TWebBrowser& browser);
  // An open question is answered no.
  ~TProgramLinks();
  TProgramLinks(const TProgramLinks&) = delete;
  TProgramLinks& operator=(const TProgramLinks&) = delete;

  // Asks whether to open `uri` in the desktop's program for its scheme, or
  // says that none is set; `site` is the host of the page that links to it,
  // "" for an address typed.
  void Ask(const std::string& uri, const std::string& site);
  // Closes the open window, opening nothing.
  void Close();
  // The open question or message, or null.
  Gtk::MessageDialog* Window() const { return Open_.get(); }

 private:
  void Show(std::unique_ptr<Gtk::MessageDialog> dialog, const std::string& site);
  void Answered(int response);

  TWebBrowser& Browser_;
  std::unique_ptr<Gtk::MessageDialog> Open_;
  // What the open question would start, with what, for which site.
  TObjectRef<GAppInfo> Program_;
  std::string Uri_, Site_;
  TDeleteLater Closing_;
};

}  // namespace yikes
