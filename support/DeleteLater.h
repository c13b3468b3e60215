#pragma once
// Objects that end from within their own signal handlers (a dialog answered,
// a window closed) are deleted here once the loop is idle, out of those
// handlers; whatever is still waiting goes with the bin.
#include <glibmm/main.h>

#include <list>
#include <memory>
#include <vector>

#include "support/ScopedConnection.h"

namespace yikes {

class TDeleteLater {
 public:
  TDeleteLater() = default;
  TDeleteLater(const TDeleteLater&) = delete;
  TDeleteLater& operator=(const TDeleteLater&) = delete;
  ~TDeleteLater();

  template <class T>
  void Add(std::unique_ptr<T> object) {
    if (object) Keep(std::shared_ptr<void>(std::move(object)));
  }
  // Moves `item` from `list`, if it is there, to wait here.
  template <class T>
  void Take(std::list<std::unique_ptr<T>>& list, T& item) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == &item) {
        Add(std::move(*it));
        list.erase(it);
        return;
      }
  }
  // Deletes what waits now.
  void Sweep() noexcept;

 private:
  void Keep(std::shared_ptr<void> object);

  std::vector<std::shared_ptr<void>> Waiting_;
  TScopedConnection Idle_;
};

// For objects that have no owner to wait with: the process's own bin.
template <class T>
void DeleteLater(std::unique_ptr<T> object);

TDeleteLater& ProcessBin();

template <class T>
void DeleteLater(std::unique_ptr<T> object) {
  ProcessBin().Add(std::move(object));
}

}  // namespace yikes
