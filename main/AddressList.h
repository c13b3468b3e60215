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
#include <unordered_map>

namespace yikes {

class TAddressEntry {
 public:
  std::string Text;         // as first reported; keeps its letter case when moved
  std::string_view Folded;  // comparison key, owned by the list's index

 private:
  friend class TAddressList;
  TAddressEntry* Newer_ = nullptr;
  TAddressEntry* Older_ = nullptr;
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
  void Unlink(TAddressEntry& e);
  void LinkFirst(TAddressEntry& e);

  // Folded address -> entry; the nodes never move, so the links hold.
  std::unordered_map<std::string, TAddressEntry> Index_;
  TAddressEntry* Newest_ = nullptr;
  TAddressEntry* Oldest_ = nullptr;
};

}  // namespace yikes
