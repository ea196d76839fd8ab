/*
 * Runs child processes through posix_spawn and builds an Xvfb server on top of that. The server
 * writes the display number it picked to a pipe, and the parent turns it into a name such as ":5".
 * The name stays empty when the pipe, the spawn or the answer fails.
 */
#include "virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hosttest {

Child::Child(std::vector<std::string> argv, int close_in_child, const std::string& output) {
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (close_in_child >= 0) posix_spawn_file_actions_addclose(&actions, close_in_child);
  if (!output.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    // File actions run in the order they were added, so standard output must already point at the
    // file here.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Child::~Child() {
  // A pid of -1 given to kill would signal every process this user may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

VirtualDisplay::VirtualDisplay() {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return;
  server_.emplace(
      std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(pipe_fds[1]),
                               "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-auth",
                               "/dev/null"},
      pipe_fds[0]);
  ::close(pipe_fds[1]);
  // The parent's write end is closed by now, so a server that exits without answering ends the
  // loop with end-of-file instead of blocking it.
  std::string number;
  char c;
  while (server_->started() && ::read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(pipe_fds[0]);
  if (!number.empty()) name_ = ":" + number;
}

}  // namespace hosttest
