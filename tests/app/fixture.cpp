/*
 * Starts a complete core inside a temporary folder, with recorders and small shell scripts in
 * place of the surrounding machine, and gives tests the means to run commands and wait for
 * background work. The constructor builds the host callbacks around the recorders that the tests
 * read. Commands go from `run` through `app::dispatch` to the services, and `run_json` parses what
 * `run` answers. `Events::wait_for` awaits one event, `settle` the end of all other use of the
 * services.
 */
#include "fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "app/dispatch.h"

namespace apptest {
namespace {

void write_program(const std::filesystem::path& path, const std::string& script) {
  std::filesystem::create_directories(path.parent_path());
  // The unnamed stream closes at the end of this statement, so the script is fully written before
  // it becomes executable.
  std::ofstream(path) << script;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

}  // namespace

Core::Core(const std::string& sysctl_output, net::NetConfig network, Endpoints endpoints,
           fixtures::LibraryData library)
    : data(std::move(library)) {
  app::Host host;
  host.network = std::move(network);
  host.endpoints = std::move(endpoints);
  host.mac.sysctl = folder / "bin" / "sysctl";
  write_program(host.mac.sysctl, "#!/bin/sh\nprintf '" + sysctl_output + "\\n'\n");
  host.mac.brew_arm64 = brew_arm64;
  host.mac.brew_x64 = brew_x64;
  host.mac.applications = folder / "Applications";
  host.mac.open.program = folder / "bin" / "open";
  // The shell's `printf` repeats its format for each argument, which gives one line apiece, and
  // `>>` keeps the lines of earlier calls.
  write_program(host.mac.open.program,
                "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + opened_log.string() + "'\n");
  // The callbacks capture copies of the shared pointers and not the `Core`, so a recorder lives as
  // long as the host that calls it.
  host.open_github = [browser = browser](const std::string& address) {
    return browser->open(address);
  };
  host.emit = [events = events](const std::string& payload) { events->record(payload); };
  host.pick_folder = [picker = picker](std::string_view title,
                                       const std::optional<std::filesystem::path>& start) {
    return picker->pick(title, start);
  };
  host.clock = [clock = clock] { return clock->now(); };
  host.quit = [quits = quits] { ++*quits; };
  host.wall_clock = [wall = wall] { return wall->load(); };
  auto opened = app::Services::open(database, downloads, data.builtin(), std::move(host));
  if (!opened) throw std::runtime_error("the core did not start: " + opened.error());
  services = std::move(*opened);
}

std::string Events::wait_for(const std::vector<std::string>& fragments) const {
  std::unique_lock hold(mutex_);
  std::string found;
  // The condition is tested before the first wait, so an event recorded before this call is found
  // too.
  const bool arrived = arrived_.wait_for(hold, std::chrono::seconds(30), [&] {
    for (const auto& payload : payloads_) {
      const bool all = std::all_of(fragments.begin(), fragments.end(), [&](const auto& fragment) {
        return payload.find(fragment) != std::string::npos;
      });
      if (all) {
        found = payload;
        return true;
      }
    }
    return false;
  });
  if (!arrived) throw std::runtime_error("no event with " + fragments.front());
  return found;
}

void Core::settle() const {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The fixture's own pointer counts as one. A test that keeps a copy of `services` would make
  // this wait run into its limit.
  while (services.use_count() > 1) {
    if (std::chrono::steady_clock::now() > limit) throw std::runtime_error("a worker still runs");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Core::install_homebrew(const std::filesystem::path& brew) const {
  write_program(brew, "#!/bin/sh\nexit 0\n");
}

std::string Core::run(std::string_view name, const std::string& args) const {
  auto value = json::parse(args);
  EXPECT_TRUE(value.ok()) << args;
  auto answer = app::dispatch(services, name, value.ok() ? *value : json::Value());
  return answer.ok() ? *answer : "error: " + answer.error();
}

json::Value Core::run_json(std::string_view name, const std::string& args) const {
  const std::string answer = run(name, args);
  // A refused command answers "error: ...", which is not JSON, so it fails here with its sentence
  // printed.
  auto value = json::parse(answer);
  EXPECT_TRUE(value.ok()) << answer;
  return value.ok() ? *value : json::Value();
}

}  // namespace apptest
