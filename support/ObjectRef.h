#pragma once
// A held reference to a GObject: taken when held, given back when the holder
// goes, so no path out of a scope can leak or drop one too many.
#include <glib-object.h>

#include <utility>

namespace yikes {

template <class T>
class TObjectRef {
 public:
  TObjectRef() = default;
  // Takes a reference of its own; the caller keeps theirs.
  explicit TObjectRef(T* object) : Object_(object) {
    if (Object_ != nullptr) g_object_ref(Object_);
  }
  // Adopts the caller's reference (a new object, a getter's "transfer full").
  static TObjectRef Adopt(T* object) {
    TObjectRef ref;
    ref.Object_ = object;
    return ref;
  }
  // A new widget's floating reference, sunk and held.
  static TObjectRef Sink(T* object) {
    TObjectRef ref;
    ref.Object_ = static_cast<T*>(g_object_ref_sink(object));
    return ref;
  }
  TObjectRef(const TObjectRef& other) : TObjectRef(other.Object_) {}
  TObjectRef(TObjectRef&& other) noexcept : Object_(std::exchange(other.Object_, nullptr)) {}
  TObjectRef& operator=(TObjectRef other) noexcept {
    std::swap(Object_, other.Object_);
    return *this;
  }
  ~TObjectRef() { Reset(); }

  void Reset() {
    if (Object_ != nullptr) g_object_unref(std::exchange(Object_, nullptr));
  }
  T* Get() const { return Object_; }
  explicit operator bool() const { return Object_ != nullptr; }

 private:
  T* Object_ = nullptr;
};

}  // namespace yikes
