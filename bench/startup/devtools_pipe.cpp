/*
 * Sends JSON commands to a browser through one pipe and reads its messages from another, each
 * message ending in a NUL byte. `call` and `wait_for` both draw on `next_message`, which cuts
 * whole messages out of the bytes gathered in `pending_`. Events that arrive while `call` waits
 * for its answer are queued in `events_`, and `wait_for` looks there before it reads on. The
 * browser's ends should be closed here once it has started, so that its exit shows as the end of
 * the stream.
 */
#include "startup/devtools_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>

namespace startup_bench {

namespace {

// The reset to -1 makes a second close harmless, which lets the destructor run after
// close_browser_ends.
void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Moves a descriptor above the numbers the browser gets, so that placing one end at 3 can never
// overwrite the other end before it is placed at 4.
void lift(int& fd) {
  // Gives the lowest free number from 10 upwards.
  const int lifted = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
  ::close(fd);
  fd = lifted;
}

}  // namespace

DevToolsPipe::DevToolsPipe() {
  // Our ends must not leak into other children; the browser's ends are duplicated onto 3 and 4.
  if (::pipe2(to_browser_, O_CLOEXEC) != 0 || ::pipe2(from_browser_, O_CLOEXEC) != 0) {
    close_fd(to_browser_[0]);
    close_fd(to_browser_[1]);
    return;
  }
  lift(to_browser_[0]);
  lift(from_browser_[1]);
}

DevToolsPipe::~DevToolsPipe() {
  close_browser_ends();
  close_fd(to_browser_[1]);
  close_fd(from_browser_[0]);
}

void DevToolsPipe::close_browser_ends() {
  close_fd(to_browser_[0]);
  close_fd(from_browser_[1]);
}

std::optional<nlohmann::json> DevToolsPipe::call(const std::string& method,
                                                 const nlohmann::json& params,
                                                 const std::string& session,
                                                 std::chrono::steady_clock::time_point deadline) {
  const int id = next_id_++;
  nlohmann::json command{{"id", id}, {"method", method}, {"params", params}};
  if (!session.empty()) command["sessionId"] = session;
  std::string text = command.dump();
  text.push_back('\0');
  for (std::size_t sent = 0; sent < text.size();) {
    const ssize_t wrote = ::write(to_browser_[1], text.data() + sent, text.size() - sent);
    if (wrote <= 0) return std::nullopt;
    sent += static_cast<std::size_t>(wrote);
  }
  while (std::optional<nlohmann::json> message = next_message(deadline)) {
    // An event has no id and reads as 0, which never matches because ids start at 1.
    if (message->value("id", 0) == id) return message;
    // A late answer to an earlier command has no method and is dropped.
    if (message->contains("method")) events_.push_back(std::move(*message));
  }
  return std::nullopt;
}

bool DevToolsPipe::wait_for(const std::string& event, const std::string& session,
                            std::chrono::steady_clock::time_point deadline) {
  const auto matches = [&](const nlohmann::json& message) {
    return message.value("method", "") == event && message.value("sessionId", "") == session;
  };
  while (!events_.empty()) {
    const bool found = matches(events_.front());
    // Events queued before the match are discarded, so waits must follow the order in which the
    // events arrive.
    events_.pop_front();
    if (found) return true;
  }
  while (std::optional<nlohmann::json> message = next_message(deadline)) {
    if (matches(*message)) return true;
  }
  return false;
}

std::optional<nlohmann::json> DevToolsPipe::next_message(
    std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const std::size_t end = pending_.find('\0');
    if (end != std::string::npos) {
      // Without exceptions, broken JSON gives a discarded value, which is no object and is
      // skipped.
      nlohmann::json message = nlohmann::json::parse(pending_.substr(0, end), nullptr, false);
      pending_.erase(0, end + 1);
      if (message.is_object()) return message;
      continue;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Checked after the buffer, so a message that is already complete is returned even past the
    // deadline.
    if (left.count() <= 0) return std::nullopt;
    pollfd wait{from_browser_[0], POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), 1000))) < 0)
      return std::nullopt;
    if (!(wait.revents & (POLLIN | POLLHUP))) continue;
    char buffer[65536];
    const ssize_t got = ::read(from_browser_[0], buffer, sizeof buffer);
    if (got <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace startup_bench
