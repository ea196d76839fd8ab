/*
 * Builds a shell script that plays Homebrew and steers it through files in the control folder. The
 * script looks at those files on each run, so the setters take effect without rewriting it.
 * Logging comes first, then flooding, waiting and the success work.
 */
#include "support/fake_homebrew.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/bundles.h"
#include "support/files.h"

namespace testkit {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// The third argument is taken as the cask: "install --cask rocket" makes
// Caskroom/rocket/.metadata. A missing status file counts as 0. Each 300,000-byte flood exceeds a
// usual 64 KiB pipe buffer, so a caller must drain both streams.
std::string script(const fs::path& control, const fs::path& prefix, const fs::path& apps) {
  const std::string c = quoted(control);
  return "[ -e " + c + "/flood ] && { head -c 300000 /dev/zero | tr '\\0' x; " +
         "head -c 300000 /dev/zero >&2; }\n" + "if [ -p " + c + "/fifo ]; then touch " + c +
         "/started; read line < " + c + "/fifo; fi\n" + "status=$(cat " + c +
         "/status 2>/dev/null || echo 0)\n" + "if [ \"$status\" = 0 ]; then\n  mkdir -p " +
         quoted(prefix / "Caskroom") + "/\"$3\"/.metadata\n  [ -d " + c + "/bundles ] && cp -R " +
         c + "/bundles/. " + quoted(apps) + "/\nfi\nexit \"$status\"";
}

}  // namespace

// program_ must stay declared last, as its script is built from the two members, not the
// moved-from parameters. A brew at /x/bin/brew gives the prefix /x.
FakeHomebrew::FakeHomebrew(fs::path brew, fs::path applications, fs::path control)
    : control_(std::move(control)),
      applications_(std::move(applications)),
      program_(brew, script(control_, brew.parent_path().parent_path(), applications_)) {
  fs::create_directories(control_);
  fs::create_directories(applications_);
}

fs::path FakeHomebrew::caskroom() const {
  return program_.path().parent_path().parent_path() / "Caskroom";
}

void FakeHomebrew::exit_with(int status) const {
  write_file(control_ / "status", std::to_string(status));
}

void FakeHomebrew::flood() const {
  write_file(control_ / "flood", "");
}

void FakeHomebrew::hold() {
  if (::mkfifo((control_ / "fifo").c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
}

void FakeHomebrew::release() const {
  // Opening a FIFO for writing blocks until a reader has it open, so this waits for a held run.
  std::ofstream(control_ / "fifo") << "go\n";
}

bool FakeHomebrew::wait_started() const {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(control_ / "started")) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void FakeHomebrew::installs(const std::string& name, const std::string& version) const {
  write_app(control_ / "bundles", name, version);
}

}  // namespace testkit
