#pragma once

#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace runtime {

// A value behind a mutex. A guard that is left by an exception marks the mutex poisoned,
// and from then on every lock attempt is refused for the rest of the run.
// Safe from any thread.
template <class T>
class Poisonable {
 public:
  class Guard {
   public:
    Guard(Guard&& other) noexcept
        : owner_(std::exchange(other.owner_, nullptr)), exceptions_(other.exceptions_) {}
    Guard& operator=(Guard&&) = delete;
    Guard(const Guard&) = delete;
    ~Guard() {
      if (owner_ == nullptr) return;
      if (std::uncaught_exceptions() > exceptions_) owner_->poisoned_ = true;
      owner_->mutex_.unlock();
    }

    T& operator*() const { return owner_->value_; }
    T* operator->() const { return &owner_->value_; }

   private:
    friend class Poisonable;
    explicit Guard(Poisonable* owner) : owner_(owner), exceptions_(std::uncaught_exceptions()) {}
    Poisonable* owner_;
    int exceptions_;
  };

  template <class... Args>
  explicit Poisonable(Args&&... args) : value_(std::forward<Args>(args)...) {}

  // The guard, or nothing when an earlier holder left by an exception.
  std::optional<Guard> lock() {
    mutex_.lock();
    if (poisoned_) {
      mutex_.unlock();
      return std::nullopt;
    }
    return Guard(this);
  }

  bool poisoned() const {
    std::lock_guard hold(mutex_);
    return poisoned_;
  }

  // For tests and for callers that detect a broken invariant without throwing.
  void poison() {
    std::lock_guard hold(mutex_);
    poisoned_ = true;
  }

 private:
  mutable std::mutex mutex_;
  bool poisoned_ = false;
  T value_;
};

}  // namespace runtime
