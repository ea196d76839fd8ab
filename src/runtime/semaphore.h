#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

namespace runtime {

// A counting semaphore whose wait also ends at a stop request. Safe from any thread.
class Semaphore {
 public:
  // A taken permit; it goes back when the permit is dropped.
  class Permit {
   public:
    Permit(Permit&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}
    Permit& operator=(Permit&&) = delete;
    Permit(const Permit&) = delete;
    ~Permit() {
      if (owner_ != nullptr) owner_->release();
    }

   private:
    friend class Semaphore;
    explicit Permit(Semaphore* owner) : owner_(owner) {}
    Semaphore* owner_;
  };

  explicit Semaphore(std::size_t permits) : free_(permits) {}
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  // Waits for a permit; nothing when stop was requested first.
  std::optional<Permit> acquire(std::stop_token stop) {
    std::unique_lock hold(mutex_);
    if (stop.stop_requested()) return std::nullopt;
    if (!wake_.wait(hold, stop, [this] { return free_ > 0; })) return std::nullopt;
    --free_;
    return Permit(this);
  }

 private:
  void release() {
    {
      std::lock_guard hold(mutex_);
      ++free_;
    }
    wake_.notify_one();
  }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::size_t free_;
};

}  // namespace runtime
