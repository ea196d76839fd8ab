/*
 * Creates shell scripts that record how they were called, and reads the record back line by line.
 */
#include "support/fake_program.h"

#include <fstream>

namespace testkit {

namespace fs = std::filesystem;

void write_script(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

std::vector<std::string> read_lines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// log_ is derived from path_, so path_ must be declared first. Runs append: "install" and "--cask"
// add the line "[install][--cask]", and a call without arguments adds an empty line.
FakeProgram::FakeProgram(fs::path path, const std::string& tail)
    : path_(std::move(path)), log_(path_.string() + ".log") {
  write_script(path_, "for a in \"$@\"; do printf '[%s]' \"$a\" >> '" + log_.string() +
                          "'; done\nprintf '\\n' >> '" + log_.string() + "'\n" + tail);
}

}  // namespace testkit
