#pragma once
// The address box's list: addresses the user opened from the window, newest
// first, unique by folded case. The address box owns the list; this model is
// what the toolkit's list mirrors.
//
// In:    Promote (a reported address to the top), lookups for completion.
// State: entries newest first, linked through the index's own nodes, so a
//        navigation touches one node and its neighbours whatever the size.
// Out:   stable entry handles, so a view can keep its own row per entry.
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_set>

namespace yikes {

class TAddressEntry {
 public:
  explicit TAddressEntry(std::string_view text);
  // Folded views into the entry itself: it never moves.
  TAddressEntry(const TAddressEntry&) = delete;
  TAddressEntry& operator=(const TAddressEntry&) = delete;

  std::string Text;  // as first reported; keeps its letter case when moved
  // The folded text, which completion matches prefixes against (lookups
  // compare Text itself, folded as they go); Text when folding changes nothing.
  std::string_view Folded;

 private:
  friend class TAddressList;
  std::string FoldedCopy_;  // only when folding changes the text
  mutable const TAddressEntry* Newer_ = nullptr;
  mutable const TAddressEntry* Older_ = nullptr;
};

class TAddressList {
 public:
  // Stays valid until the list is destroyed: entries are never removed.
  using Handle = const TAddressEntry*;

  struct TPromoted {
    Handle Entry;
    bool Inserted;  // false: an existing entry was moved to the top
  };

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TAddressEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = const TAddressEntry*;
    using reference = const TAddressEntry&;

    const_iterator() = default;
    explicit const_iterator(const TAddressEntry* e) : E_(e) {}
    reference operator*() const { return *E_; }
    pointer operator->() const { return E_; }
    const_iterator& operator++() {
      E_ = E_->Older_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const const_iterator&) const = default;

   private:
    const TAddressEntry* E_ = nullptr;
  };

  TAddressList() = default;
  TAddressList(const TAddressList&) = delete;
  TAddressList& operator=(const TAddressList&) = delete;

  // Puts the address at the top: moves its entry there, or inserts one.
  TPromoted Promote(std::string_view address);

  Handle Find(std::string_view address) const;
  // Position of an entry from the top, or -1. Linear: for tests and tools.
  int IndexOf(Handle entry) const;

  size_t Count() const { return Index_.size(); }
  const_iterator begin() const { return const_iterator(Newest_); }
  const_iterator end() const { return const_iterator(); }

 private:
  void Unlink(const TAddressEntry& e);
  void LinkFirst(const TAddressEntry& e);

  struct KeyHash {
    using is_transparent = void;
    size_t operator()(const TAddressEntry& e) const;
    size_t operator()(std::string_view address) const;
  };
  struct KeyEqual {
    using is_transparent = void;
    bool operator()(const TAddressEntry& a, const TAddressEntry& b) const { return &a == &b; }
    bool operator()(std::string_view address, const TAddressEntry& e) const;
    bool operator()(const TAddressEntry& e, std::string_view address) const {
      return (*this)(address, e);
    }
  };

  // The entries, hashed and compared by folded text; the nodes never move,
  // so the links and the folded views hold.
  std::unordered_set<TAddressEntry, KeyHash, KeyEqual> Index_;
  const TAddressEntry* Newest_ = nullptr;
  const TAddressEntry* Oldest_ = nullptr;
};

}  // namespace yikes
