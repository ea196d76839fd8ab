#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_program.h"

namespace testkit {

// A Homebrew stand-in at `brew`: logs its arguments like `FakeProgram`, floods both output
// streams when asked, waits on a FIFO when asked, and exits with the status it was told
// (0 by default). On success it writes "Caskroom/<cask>/.metadata" under the prefix (the brew
// path without its last two components) and copies the bundles given to `installs` into the
// application folder. Its settings live in `control`, so they may change between runs.
class FakeHomebrew {
 public:
  FakeHomebrew(std::filesystem::path brew, std::filesystem::path applications,
               std::filesystem::path control);

  // The exit status of the next runs.
  void exit_with(int status) const;
  // Writes 300,000 bytes to each output stream before ending.
  void flood() const;
  // The next runs wait until `release` is called; `wait_started` sees one arrive.
  void hold();
  void release() const;
  bool wait_started() const;
  // On success, the bundle "<name>.app" stating `version` appears in the application folder.
  void installs(const std::string& name, const std::string& version) const;

  std::vector<std::string> calls() const { return program_.calls(); }
  const std::filesystem::path& path() const { return program_.path(); }
  std::filesystem::path caskroom() const;

 private:
  std::filesystem::path control_;
  std::filesystem::path applications_;
  FakeProgram program_;
};

}  // namespace testkit
