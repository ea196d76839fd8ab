#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

namespace runtime {

// A counting semaphore that hands its permits out in arrival order: each waiter draws a
// ticket, and a freed permit goes to the oldest ticket still waiting, never to a later
// caller. A wait also ends at a stop request, which gives the ticket up. Safe from any thread.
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

  // Waits its turn for a permit; nothing when stop was requested first. A default token
  // never stops, so the wait then always ends with a permit.
  std::optional<Permit> acquire(std::stop_token stop) {
    std::unique_lock hold(mutex_);
    if (stop.stop_requested()) return std::nullopt;
    if (waiting_.empty() && free_ > 0) {
      --free_;
      return Permit(this);
    }
    const auto ticket = waiting_.insert(waiting_.end(), next_ticket_++);
    const bool turn =
        wake_.wait(hold, stop, [&] { return free_ > 0 && waiting_.begin() == ticket; });
    waiting_.erase(ticket);
    if (!turn) {
      // The next ticket may be free to go now that this one left the front.
      wake_.notify_all();
      return std::nullopt;
    }
    --free_;
    if (free_ > 0 && !waiting_.empty()) wake_.notify_all();
    return Permit(this);
  }

  // How many callers wait for a permit now.
  std::size_t waiters() {
    std::lock_guard hold(mutex_);
    return waiting_.size();
  }

  // A permit only when one is free and nobody waits for it; never waits.
  std::optional<Permit> try_acquire() {
    std::lock_guard hold(mutex_);
    if (!waiting_.empty() || free_ == 0) return std::nullopt;
    --free_;
    return Permit(this);
  }

 private:
  void release() {
    {
      std::lock_guard hold(mutex_);
      ++free_;
    }
    wake_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::size_t free_;
  std::list<std::uint64_t> waiting_;  // tickets in arrival order
  std::uint64_t next_ticket_ = 0;
};

}  // namespace runtime
