#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "json/strict.h"
#include "store/fixtures/library.h"
#include "support/files.h"
#include "support/mac_config.h"
#include "support/temp_dir.h"

extern char** environ;

namespace apptest {

// The test driver, built beside the test binaries.
inline std::filesystem::path driver_program() {
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  return self.parent_path().parent_path() / "tools" / "tavelo-driver";
}

// Writes the store's small built-in data set into `folder` and answers the driver
// configuration's "builtin" member naming those files.
inline json::Value write_builtin(const std::filesystem::path& folder) {
  const fixtures::LibraryData data;
  const std::pair<const char*, const std::string*> texts[] = {{"main", &data.main},
                                                              {"windows", &data.windows},
                                                              {"github", &data.github},
                                                              {"practical", &data.practical},
                                                              {"projects", &data.projects}};
  json::Value builtin = json::Value::object();
  for (const auto& [key, content] : texts) {
    testkit::write_file(folder / key, *content);
    builtin[key] = (folder / key).string();
  }
  return builtin;
}

// The configuration's "mac" member: sysctl, a script in `folder`, says Apple silicon, there is
// no Homebrew, and `open` is the given command.
inline json::Value apple_silicon(const testkit::TempDir& folder, json::Value open) {
  testkit::write_file(folder / "sysctl", "#!/bin/sh\necho 1\n");
  std::filesystem::permissions(folder / "sysctl", std::filesystem::perms::owner_all);
  return testkit::mac_config(folder.path(), (folder / "sysctl").string(), std::move(open));
}

// Polls a file the driver writes until it holds the text or 30 seconds have passed.
inline bool wait_for_text(const std::filesystem::path& path, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (testkit::read_file(path).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The driver with a pipe on its standard input and its answers in a file.
class Driver {
 public:
  Driver(const std::filesystem::path& config, std::filesystem::path output)
      : output_(std::move(output)) {
    int ends[2];
    if (::pipe(ends) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    posix_spawn_file_actions_addopen(&actions, 1, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const std::string program = apptest::driver_program();
    const std::string config_path = config.string();
    std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                               const_cast<char*>(config_path.c_str()), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    input_ = ends[1];
  }
  ~Driver() { finish(); }

  bool started() const { return pid_ > 0; }

  void send(const std::string& line) {
    const std::string whole = line + "\n";
    ASSERT_EQ(::write(input_, whole.data(), whole.size()), static_cast<ssize_t>(whole.size()));
  }

  // Ends the input and waits for the driver; answers its exit status and its answer lines.
  std::pair<int, std::vector<std::string>> finish() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    if (pid_ <= 0) return {-1, {}};
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, lines(testkit::read_file(output_))};
  }

 private:
  std::filesystem::path output_;
  pid_t pid_ = -1;
  int input_ = -1;
};

// Runs the driver with `input` on its standard input; answers its exit status and output. What
// it writes to its standard error goes into the file "errors" of the folder.
inline std::pair<int, std::string> run_driver(const testkit::TempDir& folder,
                                              const std::filesystem::path& config,
                                              const std::string& input) {
  testkit::write_file(folder / "input", input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const auto in = (folder / "input").string();
  const auto out = (folder / "output").string();
  const auto errors = (folder / "errors").string();
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const auto program = driver_program().string();
  const auto config_path = config.string();
  std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                             const_cast<char*>(config_path.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {-1, ""};
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testkit::read_file(folder / "output")};
}

}  // namespace apptest
