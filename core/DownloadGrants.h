#pragma once
// Which downloads a page may offer for saving: those the user's action is
// behind, however long the server takes. A navigation the user started (a
// click or key the engine counts as theirs, or an address typed, picked or
// given by a button) keeps its grant for its address and the addresses it is
// redirected to, until it turns out a page. A click or key press in the page
// allows one download more for the page's own work after it (a file it
// fetches and builds), until spent, until another document comes, or until
// the user goes elsewhere. Anything else is no download of the user's.
//
// In:    the user's actions and navigations; pages shown; documents committed.
// State: the addresses of navigations still pending, with the action behind
//        each, and the page's unspent action.
// Out:   Take: whether a download of an address is the user's (and then what
//        allowed it is spent).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace yikes {

class TDownloadGrants {
 public:
  // Navigations kept at most: the oldest go first.
  static constexpr size_t MaxPending = 16;

  // A click or key press in the page. Sets, never adds: presses the page did
  // not use buy no downloads later.
  void UserAction();
  // The user goes to `address` through the window: what their last action
  // allowed the page ends, and the address may be a file.
  void UserNavigates(const std::string& address);
  // A navigation decided for `address`: `gesture`, the engine counts it the
  // user's; `typed`, the user's own navigation through the window;
  // `redirect`, it continues the navigation before it.
  void Navigation(const std::string& address, bool gesture, bool typed, bool redirect);
  // The navigation to `address` shows a page: it was no file.
  void PageShown(const std::string& address);
  // Another document in the main frame: the page's unspent action ends.
  void PageCommitted() { Action_ = 0; }
  // Whether a download of `address` is the user's; spends what allowed it.
  bool Take(const std::string& address);
  // The grants of a window the user's click opened: the unspent action and
  // the pending navigations go with it.
  TDownloadGrants HandOver();

 private:
  struct TPending {
    std::string Address;  // without its fragment
    uint64_t Action;      // the click behind it, 0 for a typed one
    bool Typed;
  };
  void Add(std::string address, uint64_t action, bool typed);

  std::vector<TPending> Pending_;
  // The last navigation, when the user's: what its redirects continue.
  std::optional<TPending> Last_;
  uint64_t LastAction_ = 0;  // the latest click or key press
  uint64_t Action_ = 0;      // the page's unspent action, 0 for none
};

}  // namespace yikes
