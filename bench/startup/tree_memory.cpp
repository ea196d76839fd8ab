#include "startup/tree_memory.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>

namespace startup_bench {

namespace fs = std::filesystem;

namespace {

// The parent of every process now running.
std::multimap<pid_t, pid_t> children_by_parent() {
  std::multimap<pid_t, pid_t> children;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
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

}  // namespace

std::vector<pid_t> process_tree(pid_t root) {
  const std::multimap<pid_t, pid_t> children = children_by_parent();
  std::vector<pid_t> tree{root};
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
  for (pid_t process : processes) {
    std::ifstream rollup("/proc/" + std::to_string(process) + "/smaps_rollup");
    if (!rollup) continue;
    bool counted = false;
    std::string key;
    double kib;
    std::string unit;
    std::string line;
    while (std::getline(rollup, line)) {
      std::istringstream fields(line);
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
  return memory;
}

}  // namespace startup_bench
