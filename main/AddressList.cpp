#include "main/AddressList.h"

#include "main/CaseFold.h"

namespace yikes {

TAddressList::TPromoted TAddressList::Promote(std::string_view address) {
  std::string key = FoldCase(address);
  if (auto found = Index_.find(key); found != Index_.end()) {
    Entries_.splice(Entries_.begin(), Entries_, found->second);
    return {&*found->second, false};
  }
  Entries_.push_front(TAddressEntry{std::string(address), std::move(key)});
  // The key views the entry's own string, which a list node never moves.
  Index_.emplace(Entries_.front().Folded, Entries_.begin());
  return {&Entries_.front(), true};
}

TAddressList::Handle TAddressList::Find(std::string_view address) const {
  auto found = Index_.find(FoldCase(address));
  return found == Index_.end() ? nullptr : &*found->second;
}

TAddressList::Handle TAddressList::FirstWithPrefix(std::string_view foldedPrefix) const {
  for (const TAddressEntry& entry : Entries_)
    if (std::string_view(entry.Folded).starts_with(foldedPrefix)) return &entry;
  return nullptr;
}

int TAddressList::IndexOf(Handle entry) const {
  int i = 0;
  for (const TAddressEntry& e : Entries_) {
    if (&e == entry) return i;
    ++i;
  }
  return -1;
}

}  // namespace yikes
