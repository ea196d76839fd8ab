#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testkit {

// Writes an executable shell script: "#!/bin/sh", the body, a line break.
void write_script(const std::filesystem::path& path, const std::string& body);

// The lines of a file, without their line breaks; none when it cannot be read.
std::vector<std::string> read_lines(const std::filesystem::path& path);

// A program that writes each call's arguments as one line "[first][second]..." to its log, then
// runs `tail` (by default: exit with status 0).
class FakeProgram {
 public:
  explicit FakeProgram(std::filesystem::path path, const std::string& tail = "exit 0");
  const std::filesystem::path& path() const { return path_; }
  std::vector<std::string> calls() const { return read_lines(log_); }

 private:
  std::filesystem::path path_;
  std::filesystem::path log_;
};

}  // namespace testkit
