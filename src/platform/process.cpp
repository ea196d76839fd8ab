#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>

extern char** environ;

namespace platform {
namespace {

// Owns one file descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = other.release();
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
};

// Both ends close on exec, so programs started by other threads never inherit them.
std::optional<Pipe> make_pipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  return Pipe{Fd(fds[0]), Fd(fds[1])};
}

// Owns the list of descriptor changes applied in the child.
class FileActions {
 public:
  FileActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
  ~FileActions() {
    if (ok_) ::posix_spawn_file_actions_destroy(&actions_);
  }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;

  bool open(int fd, const char* path, int flags) {
    return ok_ && ::posix_spawn_file_actions_addopen(&actions_, fd, path, flags, 0) == 0;
  }
  bool dup2(int from, int to) {
    return ok_ && ::posix_spawn_file_actions_adddup2(&actions_, from, to) == 0;
  }
  const posix_spawn_file_actions_t* get() const { return ok_ ? &actions_ : nullptr; }

 private:
  posix_spawn_file_actions_t actions_;
  bool ok_ = false;
};

// Owns the spawn attributes: the child starts with no blocked signals and with SIGPIPE back at its
// default action, whatever this process's threads block or ignore.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    ok_ = ::posix_spawnattr_init(&attributes_) == 0;
    if (!ok_) return;
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    set_ = ::posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
           ::posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0 &&
           ::posix_spawnattr_setflags(&attributes_,
                                      POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
  }
  ~SpawnAttributes() {
    if (ok_) ::posix_spawnattr_destroy(&attributes_);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  const posix_spawnattr_t* get() const { return ok_ && set_ ? &attributes_ : nullptr; }

 private:
  posix_spawnattr_t attributes_;
  bool ok_ = false;
  bool set_ = false;
};

bool holds_nul(const std::vector<std::string>& arguments) {
  return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
    return argument.find('\0') != std::string::npos;
  });
}

// Starts the program; the process id, or nothing when it could not be started.
std::optional<pid_t> spawn(const std::string& program, const std::vector<std::string>& arguments,
                           const posix_spawn_file_actions_t* actions) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const SpawnAttributes attributes;
  if (attributes.get() == nullptr) return std::nullopt;
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), actions, attributes.get(), argv.data(), environ) != 0) {
    return std::nullopt;
  }
  return pid;
}

// Waits for the child however long it takes; true when it exited with status 0.
bool wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads both streams until each reaches its end, keeping the first and dropping the second.
void drain(Fd& output, Fd& errors, std::string& kept) {
  std::array<char, 16384> buffer;
  while (output.valid() || errors.valid()) {
    std::array<pollfd, 2> polled{pollfd{output.get(), POLLIN, 0}, pollfd{errors.get(), POLLIN, 0}};
    if (::poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < polled.size(); ++i) {
      if (polled[i].fd < 0 || polled[i].revents == 0) continue;
      Fd& stream = i == 0 ? output : errors;
      const ssize_t got = ::read(stream.get(), buffer.data(), buffer.size());
      if (got > 0) {
        if (i == 0) kept.append(buffer.data(), static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        stream.reset();
      }
    }
  }
  // Should polling fail, the child must not block on a full pipe while it is waited for.
  output.reset();
  errors.reset();
}

}  // namespace

Outcome run_and_wait(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments) {
  Outcome outcome;
  if (holds_nul(arguments)) return outcome;
  const std::optional<pid_t> pid = spawn(program.string(), arguments, nullptr);
  if (!pid) return outcome;
  outcome.started = true;
  outcome.exited_zero = wait_for(*pid);
  return outcome;
}

Outcome run_and_capture(const std::filesystem::path& program,
                        const std::vector<std::string>& arguments) {
  Outcome outcome;
  if (holds_nul(arguments)) return outcome;
  std::optional<Pipe> output = make_pipe();
  std::optional<Pipe> errors = make_pipe();
  if (!output || !errors) return outcome;
  FileActions actions;
  if (!actions.open(STDIN_FILENO, "/dev/null", O_RDONLY) ||
      !actions.dup2(output->write.get(), STDOUT_FILENO) ||
      !actions.dup2(errors->write.get(), STDERR_FILENO)) {
    return outcome;
  }
  const std::optional<pid_t> pid = spawn(program.string(), arguments, actions.get());
  // The child holds its own copies of the write ends; ours must go for the reads to end.
  output->write.reset();
  errors->write.reset();
  if (!pid) return outcome;
  outcome.started = true;
  drain(output->read, errors->read, outcome.output);
  outcome.exited_zero = wait_for(*pid);
  return outcome;
}

}  // namespace platform
