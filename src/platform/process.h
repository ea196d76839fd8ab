#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// How an outside program ended. Only whether it started and whether it exited with status 0
// carry meaning; a death by a signal counts as a failure.
struct Outcome {
  bool started = false;
  bool exited_zero = false;
  std::string output;  // its standard output, when captured

  bool succeeded() const { return started && exited_zero; }
};

// Both runners start `program` by its path (no search of PATH, no shell) with `arguments` as
// the argument list, pass this process's environment and working folder on unchanged, and wait
// for the program to end without a time limit. An argument holding a NUL byte cannot be passed
// on unchanged, so such a program is not started. Safe from any thread.

// The program inherits this process's standard input, output and error.
Outcome run_and_wait(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments);

// The program reads the null device; its standard output and error are collected until it
// ends. The error stream is dropped unread and the output is handed back.
Outcome run_and_capture(const std::filesystem::path& program,
                        const std::vector<std::string>& arguments);

}  // namespace platform
