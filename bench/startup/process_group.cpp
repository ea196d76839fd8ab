/*
 * Starts programs as leaders of their own process groups and ends them with everything they
 * started. A group's id is kept in `live_groups` from its start until `end` has finished, so that
 * `end_all_groups_now` can kill what still runs without reaching the objects. Processes that left
 * their group are found through the process tree by `end_strays`, which can reap orphans only if
 * `adopt_orphans` was called before they lost their parent.
 */
#include "startup/process_group.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "startup/tree_memory.h"

extern char** environ;

namespace startup_bench {

namespace {

// The groups alive right now, for the signal handler; a slot holds 0 when free.
std::array<std::atomic<pid_t>, 16> live_groups{};

void remember(pid_t group) {
  for (auto& slot : live_groups) {
    // Set anew for each slot, because a failed exchange overwrites it with the slot's value.
    pid_t empty = 0;
    if (slot.compare_exchange_strong(empty, group)) return;
  }
}

void forget(pid_t group) {
  for (auto& slot : live_groups) {
    pid_t held = group;
    if (slot.compare_exchange_strong(held, 0)) return;
  }
}

bool group_gone(pid_t group) {
  // Signal 0 only tests for existence. Any error but ESRCH, such as a missing permission, counts
  // as still there.
  return ::kill(-group, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::vector<std::string> environment_with(
    const std::vector<std::pair<std::string, std::string>>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    const std::string line = *entry;
    bool replaced = false;
    // The "=" is part of the comparison, so a change to PATH leaves a variable such as PATHEXT
    // alone.
    for (const auto& [name, value] : changes) replaced = replaced || line.rfind(name + "=", 0) == 0;
    if (!replaced) result.push_back(line);
  }
  for (const auto& [name, value] : changes) result.push_back(name + "=" + value);
  return result;
}

ProcessGroup::ProcessGroup(std::vector<std::string> argv, const Options& options) {
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  std::vector<std::string> environment = options.environment;
  std::vector<char*> env;
  for (std::string& line : environment) env.push_back(line.data());
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const auto& [from, to] : options.descriptors)
    posix_spawn_file_actions_adddup2(&actions, from, to);
  if (options.quiet) {
    // Added after the descriptor moves and carried out in that order, so quiet wins over a
    // descriptor placed at 1 or 2.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a new group with the child's own pid as its id, which is why -pid_ reaches the
  // whole group later.
  posix_spawnattr_setpgroup(&attributes, 0);
  if (posix_spawn(&pid_, args[0], &actions, &attributes, args.data(), env.data()) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (pid_ > 0) remember(pid_);
}

ProcessGroup::~ProcessGroup() {
  end();
}

bool ProcessGroup::end(std::chrono::milliseconds grace) {
  // Covers a failed start and a second call, so the destructor may follow an explicit end.
  if (pid_ <= 0) return true;
  ::kill(-pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + grace;
  bool leader_reaped = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!leader_reaped && ::waitpid(pid_, nullptr, WNOHANG) == pid_) leader_reaped = true;
    // Members whose parent went first were handed to us: reap them too.
    while (::waitpid(-pid_, nullptr, WNOHANG) > 0) {
    }
    // An exited member that nobody has reaped still counts as part of the group, so the reaping
    // above must come first.
    if (leader_reaped && group_gone(pid_)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const bool clean = leader_reaped && group_gone(pid_);
  if (!clean) {
    ::kill(-pid_, SIGKILL);
    if (!leader_reaped) ::waitpid(pid_, nullptr, 0);
  }
  forget(pid_);
  pid_ = -1;
  return clean;
}

void end_all_groups_now() {
  for (auto& slot : live_groups) {
    // The exchange empties the slot as it reads it, so no group is signalled twice.
    const pid_t group = slot.exchange(0);
    if (group > 0) ::kill(-group, SIGKILL);
  }
}

bool adopt_orphans() {
  return ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
}

namespace {

std::vector<pid_t> strays_outside(std::vector<pid_t> keep) {
  keep.push_back(::getpid());
  return process_tree_except(::getpid(), keep);
}

// Signals the strays until none is left or the grace period is over; reaps the ones that are
// our children (orphans come to us, a process of ours reaps its own).
bool signal_strays(const std::vector<pid_t>& keep, int signal, std::chrono::milliseconds grace) {
  const auto deadline = std::chrono::steady_clock::now() + grace;
  for (;;) {
    std::vector<pid_t> strays = strays_outside(keep);
    for (pid_t process : strays) {
      // For a process that is not our child, waitpid fails, and for a running child it returns 0;
      // both then get the signal. A child that had already exited is reaped instead.
      if (::waitpid(process, nullptr, WNOHANG) != process) ::kill(process, signal);
    }
    if (strays_outside(keep).empty()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

bool end_strays(const std::vector<pid_t>& keep) {
  // Each stage lasts about two seconds at most. The result is false once SIGKILL was needed, even
  // if it cleared everything.
  if (signal_strays(keep, SIGTERM, std::chrono::seconds(2))) return true;
  signal_strays(keep, SIGKILL, std::chrono::seconds(2));
  return false;
}

}  // namespace startup_bench
