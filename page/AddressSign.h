#pragma once
// The sign at the end of an address line that says how the page on screen
// came (secure, plain http, a certificate the user let through), its words
// on a click of the sign and for a screen reader, and the load's progress
// along the line as GTK entries show it. The words never show as a tooltip:
// the address box shows none.
#include <gtkmm.h>

#include <string>

#include "core/PageSecurity.h"
#include "support/ErrorRoute.h"
#include "support/ScopedConnection.h"

namespace yikes {

class TAddressSign {
 public:
  // `line` outlives the sign; `name` is what a screen reader calls it.
  TAddressSign(Gtk::Entry& line, std::string name, TErrorRoute onError);
  ~TAddressSign();
  TAddressSign(const TAddressSign&) = delete;
  TAddressSign& operator=(const TAddressSign&) = delete;

  // A page is on screen, with its sign.
  void Committed(TPageSecurity security);
  TPageSecurity Security() const { return Security_; }
  // The user goes elsewhere: no sign until a page comes or the load ends.
  void UserLeaves();
  void SetProgress(double fraction, bool loading);
  // While the user's own text stands in the line it names no page: no sign.
  void SetEditing(bool editing);
  bool Shown() const;
  // The words, as a click on the sign shows them.
  Gtk::Popover& Words() { return Words_; }

 private:
  void Draw();
  void Clicked();

  Gtk::Entry& Line_;
  std::string Name_;
  TErrorRoute OnError_;
  Gtk::Popover Words_;
  Gtk::Label WordsText_;
  TScopedConnection IconPressed_;
  TPageSecurity Security_ = TPageSecurity::None;
  bool Editing_ = false;
  bool Leaving_ = false;
};

}  // namespace yikes
