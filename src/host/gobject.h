#pragma once

#include <glib-object.h>

#include <utility>

namespace host {

// Owns one reference of a GObject.
template <class T>
class Ref {
 public:
  Ref() = default;
  // Takes over a reference the caller owns (a "transfer full" return value).
  static Ref adopt(T* object) { return Ref(object); }
  // Adds a reference of its own.
  static Ref share(T* object) {
    return Ref(object == nullptr ? nullptr : static_cast<T*>(g_object_ref(object)));
  }

  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ref& operator=(Ref&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (object_ != nullptr) g_object_unref(object_);
  }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  explicit Ref(T* object) : object_(object) {}
  T* object_ = nullptr;
};

}  // namespace host
