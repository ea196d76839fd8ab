#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace startup_bench {

// The environment of this process with some variables replaced or added.
std::vector<std::string> environment_with(
    const std::vector<std::pair<std::string, std::string>>& changes);

// A program started as the leader of its own process group, so that it and everything it starts
// end together: SIGTERM to the group when this goes, SIGKILL after a grace period, then reaped.
class ProcessGroup {
 public:
  struct Options {
    std::vector<std::string> environment;
    // Descriptors the child receives at these numbers ({from, to}); all others are left alone.
    std::vector<std::pair<int, int>> descriptors;
    bool quiet = false;  // standard output and error to /dev/null
  };

  ProcessGroup(std::vector<std::string> argv, const Options& options);
  ~ProcessGroup();
  ProcessGroup(const ProcessGroup&) = delete;
  ProcessGroup& operator=(const ProcessGroup&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Ends the whole group; true when every member is gone within the grace period.
  bool end(std::chrono::milliseconds grace = std::chrono::seconds(5));

 private:
  pid_t pid_ = -1;
};

// Ends every group still running; safe to call from a signal handler.
void end_all_groups_now();

// Makes this process the reaper of its orphaned descendants, so that a helper that leaves its
// group and its parent (a crash handler that starts its own session) stays in our process tree.
bool adopt_orphans();

// Ends, and reaps, every process of our tree outside `keep`: what the groups left behind.
// False when one of them had to be killed.
bool end_strays(const std::vector<pid_t>& keep);

}  // namespace startup_bench
