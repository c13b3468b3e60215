#pragma once
// The address box's list: addresses the user opened from the window, newest
// first, unique by folded case. The address box owns the list; this model is
// what the toolkit's list mirrors.
//
// In:    Promote (a reported address to the top), lookups for completion.
// State: entries newest first, each with its folded key; an index by key.
// Out:   stable entry handles, so a view can keep its own row per entry.
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace yikes {

struct TAddressEntry {
  std::string Text;    // as first reported; keeps its letter case when moved
  std::string Folded;  // comparison key
};

class TAddressList {
 public:
  using Entries = std::list<TAddressEntry>;
  // Stays valid until the list is destroyed: entries are never removed.
  using Handle = const TAddressEntry*;

  struct TPromoted {
    Handle Entry;
    bool Inserted;  // false: an existing entry was moved to the top
  };

  // Puts the address at the top: moves its entry there, or inserts one.
  TPromoted Promote(std::string_view address);

  Handle Find(std::string_view address) const;
  // The first entry, newest first, whose text begins with the folded prefix.
  Handle FirstWithPrefix(std::string_view foldedPrefix) const;
  // Position of an entry from the top, or -1. Linear: for tests and tools.
  int IndexOf(Handle entry) const;

  size_t Count() const { return Entries_.size(); }
  Entries::const_iterator begin() const { return Entries_.begin(); }
  Entries::const_iterator end() const { return Entries_.end(); }

 private:
  Entries Entries_;
  std::unordered_map<std::string_view, Entries::iterator> Index_;
};

}  // namespace yikes
