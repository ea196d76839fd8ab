#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

// One-shot stop channels: the sending half is kept by whoever may stop a task, the receiving
// half by the task. A sender dropped without sending reads as `Stop::Cancel` on the other side.
namespace runtime {

enum class Stop { Pause, Cancel };

namespace detail {
struct StopState;
}

class StopReceiver;

class StopSender {
 public:
  StopSender(StopSender&&) noexcept = default;
  StopSender& operator=(StopSender&&) noexcept;
  StopSender(const StopSender&) = delete;
  ~StopSender();

  // Delivers the value; false when the receiver is closed or a value was already sent.
  // Safe from any thread.
  bool send(Stop value);

 private:
  friend std::pair<StopSender, StopReceiver> stop_channel();
  explicit StopSender(std::shared_ptr<detail::StopState> state) : state_(std::move(state)) {}
  void drop();
  std::shared_ptr<detail::StopState> state_;
};

class StopReceiver {
 public:
  StopReceiver(StopReceiver&&) noexcept = default;
  StopReceiver& operator=(StopReceiver&&) noexcept = default;
  StopReceiver(const StopReceiver&) = delete;
  ~StopReceiver();

  // Requested as soon as a value arrives or the sender is dropped; hand it to waits that are
  // to end at a stop.
  std::stop_token token() const;
  // The value received, `Stop::Cancel` for a dropped sender, or nothing yet.
  std::optional<Stop> received() const;
  // No value is accepted any more; a later send answers false.
  void close();

 private:
  friend std::pair<StopSender, StopReceiver> stop_channel();
  explicit StopReceiver(std::shared_ptr<detail::StopState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::StopState> state_;
};

std::pair<StopSender, StopReceiver> stop_channel();

}  // namespace runtime
