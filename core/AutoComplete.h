#pragma once
// The address box's automatic completion, as a pure function of the list,
// the box's text and selection, and the typed key.
//
// Positions count characters (Unicode code points), as the toolkit's entry
// does; texts are UTF-8.
#include <string>

#include "core/AddressList.h"

namespace yikes {

struct TComboState {
  std::string Text;
  int SelStart = 0;                         // caret when SelLength is 0
  int SelLength = 0;                        // characters selected after SelStart
  TAddressList::Handle Selected = nullptr;  // the list's selected entry
};

struct TCompletion {
  // false: no entry matched; the box types the character itself.
  bool Handled = false;
  TComboState State;
  // The completion selected another entry than before: the box raises its
  // click event.
  bool RaiseClick = false;
};

// A typed character other than Backspace, Tab and Escape.
TCompletion AutoComplete(const TAddressList& list, const TComboState& state, char32_t typed);

// Backspace deletes the selection, else the character before the caret, and
// clears the list's selection.
TComboState AutoCompleteBackspace(const TComboState& state);

}  // namespace yikes
