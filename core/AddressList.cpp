#include "core/AddressList.h"

#include "core/CaseFold.h"

namespace yikes {

TAddressEntry::TAddressEntry(std::string_view text) : Text(text) {
  std::string folded = FoldCase(Text);
  if (folded != Text) FoldedCopy_ = std::move(folded);
  Folded = FoldedCopy_.empty() ? std::string_view(Text) : std::string_view(FoldedCopy_);
}

// Hashed from the text as reported, exactly as a lookup hashes an address:
// folding a folded text again need not give the same bytes.
size_t TAddressList::KeyHash::operator()(const TAddressEntry& e) const {
  return FoldedHash(e.Text);
}

size_t TAddressList::KeyHash::operator()(std::string_view address) const {
  return FoldedHash(address);
}

bool TAddressList::KeyEqual::operator()(std::string_view address, const TAddressEntry& e) const {
  return SameAddress(address, e.Text);
}

TAddressList::TPromoted TAddressList::Promote(std::string_view address) {
  if (auto found = Index_.find(address); found != Index_.end()) {
    const TAddressEntry& entry = *found;
    if (&entry != Newest_) {
      Unlink(entry);
      LinkFirst(entry);
    }
    return {&entry, false};
  }
  const TAddressEntry& entry = *Index_.emplace(address).first;
  LinkFirst(entry);
  return {&entry, true};
}

void TAddressList::Unlink(const TAddressEntry& e) {
  (e.Newer_ ? e.Newer_->Older_ : Newest_) = e.Older_;
  (e.Older_ ? e.Older_->Newer_ : Oldest_) = e.Newer_;
  e.Newer_ = e.Older_ = nullptr;
}

void TAddressList::LinkFirst(const TAddressEntry& e) {
  e.Older_ = Newest_;
  if (Newest_)
    Newest_->Newer_ = &e;
  else
    Oldest_ = &e;
  Newest_ = &e;
}

TAddressList::Handle TAddressList::Find(std::string_view address) const {
  auto found = Index_.find(address);
  return found == Index_.end() ? nullptr : &*found;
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
