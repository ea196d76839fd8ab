#pragma once

#include <optional>
#include <semaphore>
#include <utility>

namespace runtime {

// A lock of one permit that may be held across network waits. `try_take` never waits;
// `take` waits its turn. The permit goes back when its hold is dropped. Safe from any thread.
class OnePermit {
 public:
  class Hold {
   public:
    Hold(Hold&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}
    Hold& operator=(Hold&&) = delete;
    Hold(const Hold&) = delete;
    ~Hold() {
      if (owner_ != nullptr) owner_->semaphore_.release();
    }

   private:
    friend class OnePermit;
    explicit Hold(OnePermit* owner) : owner_(owner) {}
    OnePermit* owner_;
  };

  OnePermit() = default;
  OnePermit(const OnePermit&) = delete;
  OnePermit& operator=(const OnePermit&) = delete;

  std::optional<Hold> try_take() {
    if (!semaphore_.try_acquire()) return std::nullopt;
    return Hold(this);
  }

  Hold take() {
    semaphore_.acquire();
    return Hold(this);
  }

 private:
  std::binary_semaphore semaphore_{1};
};

}  // namespace runtime
