#pragma once

#include <sys/types.h>

#include <vector>

namespace startup_bench {

// A process and all its descendants, read from /proc at the moment of the call.
std::vector<pid_t> process_tree(pid_t root);

// The same, without the processes in `left_out` (their descendants stay in).
std::vector<pid_t> process_tree_except(pid_t root, const std::vector<pid_t>& left_out);

struct Memory {
  double pss_mib = 0;  // proportional set size: shared pages split among the processes sharing them
  double rss_mib = 0;  // resident set size, summed: shared pages counted in every process
  // The distinct physical pages of all the processes: each page once, however many of them (or
  // of the other programs on the machine) map it. Unlike PSS it does not shrink when other
  // programs happen to share the same libraries. Zero when the page frames cannot be read
  // (they need root).
  double distinct_mib = 0;
  int processes = 0;
};

// The memory of the processes, from /proc/<pid>/smaps_rollup.
Memory memory_of(const std::vector<pid_t>& processes);

}  // namespace startup_bench
