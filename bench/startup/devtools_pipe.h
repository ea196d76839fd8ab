#pragma once

#include <chrono>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace startup_bench {

// The browser's end of a DevTools connection over a pair of pipes (`--remote-debugging-pipe`):
// the browser reads NUL-terminated JSON commands on its descriptor 3 and answers on 4.
class DevToolsPipe {
 public:
  DevToolsPipe();
  ~DevToolsPipe();
  DevToolsPipe(const DevToolsPipe&) = delete;
  DevToolsPipe& operator=(const DevToolsPipe&) = delete;

  bool open() const { return to_browser_[1] >= 0 && from_browser_[0] >= 0; }
  // The descriptors the browser gets, as {ours, at number} pairs.
  int browser_reads() const { return to_browser_[0]; }
  int browser_writes() const { return from_browser_[1]; }
  // Closes the browser's ends here once it has started with its copies.
  void close_browser_ends();

  // Sends one command (to a page's session when given) and waits for its answer, keeping the
  // events in between for `wait_for`; nothing when the browser does not answer before the deadline.
  std::optional<nlohmann::json> call(const std::string& method, const nlohmann::json& params,
                                     const std::string& session,
                                     std::chrono::steady_clock::time_point deadline);
  // Waits for the next event of that name from that session; false at the deadline.
  bool wait_for(const std::string& event, const std::string& session,
                std::chrono::steady_clock::time_point deadline);

 private:
  std::optional<nlohmann::json> next_message(std::chrono::steady_clock::time_point deadline);

  int to_browser_[2] = {-1, -1};
  int from_browser_[2] = {-1, -1};
  int next_id_ = 1;
  std::string pending_;
  std::deque<nlohmann::json> events_;
};

}  // namespace startup_bench
