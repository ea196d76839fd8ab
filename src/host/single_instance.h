#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "runtime/result.h"

namespace host {

// The socket's path: a folder only this user can enter ($XDG_RUNTIME_DIR when it is such a
// folder, else a per-user folder in the system's temporary folder that is created 0700), and
// the identifier with every "." and "-" turned into "_", followed by "_si.sock".
Result<std::filesystem::path> instance_socket_path(std::string_view identifier);

// One running instance per user. The first launch listens on the socket; a later launch by the
// same user connects, which asks the first to raise its window, and ends. A socket left by a
// crashed instance (nobody accepts on it) is replaced. Peers of another user are refused on
// both sides.
class InstanceGuard {
 public:
  enum class Role { first, handed_over };

  // Takes the socket, or hands this launch over to the running instance.
  static Result<std::unique_ptr<InstanceGuard>> acquire(const std::filesystem::path& socket,
                                                        Role& role);

  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  // Calls `raise` on the GTK main thread for each later launch of the same user.
  void watch(std::function<void()> raise);

  // Answers every launch waiting on the socket; called by the watch.
  void accept_pending();

 private:
  InstanceGuard(int fd, std::filesystem::path path);

  int fd_;
  std::filesystem::path path_;
  unsigned source_ = 0;
  std::function<void()> raise_;
};

}  // namespace host
