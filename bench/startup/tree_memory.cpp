/*
 * Sums up what a set of processes holds in memory, using only what /proc reports. The tree
 * functions turn one listing of /proc into a parent-to-children map and walk it from a root; the
 * resulting pids are meant to be handed to the memory reader, which keeps no state between calls.
 * Processes may end between the listing and the reading, so one whose files no longer open is
 * passed over rather than treated as an error. Page frames of all the processes go into one shared
 * set, which is what makes a page mapped by several of them count once.
 */
#include "startup/tree_memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <unordered_set>

namespace startup_bench {

namespace fs = std::filesystem;

namespace {

// The parent of every process now running.
std::multimap<pid_t, pid_t> children_by_parent() {
  std::multimap<pid_t, pid_t> children;
  std::error_code error;
  // With the error code, a /proc that cannot be opened gives an empty loop instead of an
  // exception.
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // Only all-digit names are processes, which also keeps the std::stol below from throwing on
    // names such as "self".
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // The command name may hold spaces and parentheses: the fields resume after the last ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 1));
    char state;
    pid_t parent;
    if (fields >> state >> parent) children.emplace(parent, static_cast<pid_t>(std::stol(name)));
  }
  return children;
}

// Adds the page frames of a process's resident pages to `frames`, read from its pagemap for
// each mapping that has resident pages; false when the frame numbers are hidden.
bool add_frames(pid_t process, std::unordered_set<std::uint64_t>& frames) {
  const std::string folder = "/proc/" + std::to_string(process);
  std::ifstream smaps(folder + "/smaps");
  const int pagemap = ::open((folder + "/pagemap").c_str(), O_RDONLY | O_CLOEXEC);
  if (!smaps || pagemap < 0) {
    if (pagemap >= 0) ::close(pagemap);
    return true;  // gone meanwhile
  }
  const long page = ::sysconf(_SC_PAGESIZE);
  bool visible = true;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::string line;
  while (std::getline(smaps, line)) {
    const std::size_t dash = line.find('-');
    // A mapping's header starts with "start-end " in hex, at most 16 digits before the dash; the
    // range holds for the counter lines that follow it.
    if (dash != std::string::npos && dash < 17 && line.find(' ') > dash) {
      start = std::stoull(line.substr(0, dash), nullptr, 16);
      end = std::stoull(line.substr(dash + 1, line.find(' ') - dash - 1), nullptr, 16);
      continue;
    }
    if (line.rfind("Rss:", 0) != 0 || std::stol(line.substr(4)) == 0) continue;
    std::vector<std::uint64_t> entries(1024);
    for (std::uint64_t at = start; at < end;) {
      const std::size_t count =
          std::min<std::uint64_t>(entries.size(), (end - at) / static_cast<std::uint64_t>(page));
      // The pagemap has one 8-byte entry per virtual page: with 4096-byte pages, address 0x7000 is
      // page 7, at offset 56.
      const ssize_t got = ::pread(pagemap, entries.data(), count * sizeof(std::uint64_t),
                                  static_cast<off_t>(at / page * sizeof(std::uint64_t)));
      if (got <= 0) break;
      const std::size_t read = static_cast<std::size_t>(got) / sizeof(std::uint64_t);
      for (std::size_t i = 0; i < read; ++i) {
        if (!(entries[i] >> 63)) continue;  // not present
        // Bit 63 marks a present page and the low 55 bits hold its frame number, which the kernel
        // gives as zero to readers without the privilege.
        const std::uint64_t frame = entries[i] & ((std::uint64_t{1} << 55) - 1);
        if (frame == 0) visible = false;
        frames.insert(frame);
      }
      at += read * static_cast<std::uint64_t>(page);
    }
  }
  ::close(pagemap);
  return visible;
}

}  // namespace

std::vector<pid_t> process_tree(pid_t root) {
  const std::multimap<pid_t, pid_t> children = children_by_parent();
  std::vector<pid_t> tree{root};
  // The list grows while it is walked, so the index is needed: push_back may invalidate iterators.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const auto [first, last] = children.equal_range(tree[i]);
    for (auto it = first; it != last; ++it) tree.push_back(it->second);
  }
  return tree;
}

std::vector<pid_t> process_tree_except(pid_t root, const std::vector<pid_t>& left_out) {
  std::vector<pid_t> tree = process_tree(root);
  std::erase_if(tree, [&](pid_t process) {
    return std::find(left_out.begin(), left_out.end(), process) != left_out.end();
  });
  return tree;
}

Memory memory_of(const std::vector<pid_t>& processes) {
  Memory memory;
  double pss_kib = 0;
  double rss_kib = 0;
  std::unordered_set<std::uint64_t> frames;
  bool visible = true;
  for (pid_t process : processes) {
    // The call stands before the && so that frames are still gathered after an earlier process
    // turned `visible` false.
    visible = add_frames(process, frames) && visible;
    std::ifstream rollup("/proc/" + std::to_string(process) + "/smaps_rollup");
    if (!rollup) continue;
    bool counted = false;
    std::string key;
    double kib;
    std::string unit;
    std::string line;
    while (std::getline(rollup, line)) {
      std::istringstream fields(line);
      // The address line at the top of the rollup fails here, as its second word is no number.
      if (!(fields >> key >> kib >> unit)) continue;
      if (key == "Rss:") {
        rss_kib += kib;
        counted = true;
      }
      if (key == "Pss:") pss_kib += kib;
    }
    if (counted) ++memory.processes;
  }
  memory.pss_mib = pss_kib / 1024;
  memory.rss_mib = rss_kib / 1024;
  // 25600 frames of 4096 bytes give 100 MiB; with hidden frames the field keeps its zero.
  if (visible)
    memory.distinct_mib =
        static_cast<double>(frames.size()) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1048576;
  return memory;
}

}  // namespace startup_bench
