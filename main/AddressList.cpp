/*
 * Keeps opened addresses in a hash map keyed by folded text and threads a newest-first linked list
 * through the map's own nodes, so that moving an address to the top takes one lookup and a few
 * pointer changes.
 */
#include "main/AddressList.h"

#include "main/CaseFold.h"

namespace yikes {

TAddressList::TPromoted TAddressList::Promote(std::string_view address) {
  auto [it, inserted] = Index_.try_emplace(FoldCase(address));
  TAddressEntry& entry = it->second;
  if (inserted) {
    entry.Text = std::string(address);
    // Views the node's own key, which stays in place when the map rehashes.
    entry.Folded = it->first;
  } else {
    if (&entry == Newest_) return {&entry, false};
    Unlink(entry);
  }
  LinkFirst(entry);
  return {&entry, inserted};
}

void TAddressList::Unlink(TAddressEntry& e) {
  (e.Newer_ ? e.Newer_->Older_ : Newest_) = e.Older_;
  (e.Older_ ? e.Older_->Newer_ : Oldest_) = e.Newer_;
  // Cleared so that LinkFirst starts with an entry that has no neighbours.
  e.Newer_ = e.Older_ = nullptr;
}

void TAddressList::LinkFirst(TAddressEntry& e) {
  e.Older_ = Newest_;
  if (Newest_)
    Newest_->Newer_ = &e;
  else
    Oldest_ = &e;
  Newest_ = &e;
}

TAddressList::Handle TAddressList::Find(std::string_view address) const {
  auto found = Index_.find(FoldCase(address));
  return found == Index_.end() ? nullptr : &found->second;
}

int TAddressList::IndexOf(Handle entry) const {
  int i = 0;
  for (const TAddressEntry& e : *this) {
    if (&e == entry) return i;
    ++i;
  }
  return -1;
}

}  // namespace yikes
