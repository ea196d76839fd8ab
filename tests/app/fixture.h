#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/services.h"
#include "json/strict.h"
#include "net/endpoints.h"
#include "net/net_config.h"
#include "project/approvals.h"
#include "store/fixtures/library.h"
#include "support/temp_dir.h"

namespace apptest {

// Addresses handed to the browser, in order. Safe from any thread.
class Browser {
 public:
  Status open(const std::string& address) {
    std::lock_guard hold(mutex_);
    opened_.push_back(address);
    return {};
  }
  std::vector<std::string> opened() const {
    std::lock_guard hold(mutex_);
    return opened_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
};

// Payloads of the "transfer" events sent through the notifier, in order. Safe from any thread.
class Events {
 public:
  void record(const std::string& payload) {
    {
      std::lock_guard hold(mutex_);
      payloads_.push_back(payload);
    }
    arrived_.notify_all();
  }
  std::vector<std::string> sent() const {
    std::lock_guard hold(mutex_);
    return payloads_;
  }
  // The first payload that holds every fragment; throws after a generous watchdog.
  std::string wait_for(const std::vector<std::string>& fragments) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::vector<std::string> payloads_;
};

// A monotonic clock that moves only when the test moves it. Safe from any thread.
class ManualClock {
 public:
  release::Moment now() const {
    std::lock_guard hold(mutex_);
    return now_;
  }
  void advance(std::chrono::seconds by) {
    std::lock_guard hold(mutex_);
    now_ += by;
  }

 private:
  mutable std::mutex mutex_;
  release::Moment now_ = release::Moment{} + std::chrono::hours(10);
};

// The folder picker of the window host, scripted: it records what it was shown with and
// answers the folder the test chose, or a cancel. Safe from any thread.
class Picker {
 public:
  struct Shown {
    std::string title;
    std::optional<std::filesystem::path> start;
  };

  void answer(std::optional<std::filesystem::path> folder) {
    std::lock_guard hold(mutex_);
    answer_ = std::move(folder);
  }
  std::optional<std::filesystem::path> pick(std::string_view title,
                                            const std::optional<std::filesystem::path>& start) {
    std::lock_guard hold(mutex_);
    shown_.push_back({std::string(title), start});
    return answer_;
  }
  std::vector<Shown> shown() const {
    std::lock_guard hold(mutex_);
    return shown_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<std::filesystem::path> answer_;
  std::vector<Shown> shown_;
};

// A running core on a library in a fresh temporary folder, with the store's small built-in
// data set, a browser that records what it opens, a scripted folder picker, a clock the test
// moves and a window host that records events.
struct Core {
  // `sysctl_output` is what the machine's sysctl prints: "1" on Apple silicon. `network`
  // routes the outside hosts, for instance to a loopback fake; `endpoints` are the addresses;
  // `library` the built-in data the library opens with.
  explicit Core(const std::string& sysctl_output = "0", net::NetConfig network = {},
                Endpoints endpoints = {}, fixtures::LibraryData library = {});

  // Places a Homebrew executable at one of the machine's two Homebrew paths.
  void install_homebrew(const std::filesystem::path& brew) const;
  // Waits until no worker holds the shared state any more; throws after a generous watchdog.
  void settle() const;

  // Runs one command through the command layer: its JSON answer, or "error: " and its sentence.
  std::string run(std::string_view name, const std::string& args) const;
  // The answer of `run`, read as JSON.
  json::Value run_json(std::string_view name, const std::string& args) const;

  testkit::TempDir folder;
  std::filesystem::path database = folder / "library.db";
  std::filesystem::path downloads = folder / "Downloads" / "Tavelo";
  fixtures::LibraryData data;
  std::filesystem::path brew_arm64 = folder / "opt" / "homebrew" / "bin" / "brew";
  std::filesystem::path brew_x64 = folder / "usr" / "local" / "bin" / "brew";
  // The machine's opener logs its arguments here, one per line.
  std::filesystem::path opened_log = folder / "opened.log";
  std::shared_ptr<Browser> browser = std::make_shared<Browser>();
  std::shared_ptr<Events> events = std::make_shared<Events>();
  std::shared_ptr<Picker> picker = std::make_shared<Picker>();
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  // How often the core asked the program to end.
  std::shared_ptr<std::atomic<int>> quits = std::make_shared<std::atomic<int>>(0);
  // The wall clock, in Unix seconds; the test sets it.
  std::shared_ptr<std::atomic<std::int64_t>> wall =
      std::make_shared<std::atomic<std::int64_t>>(1'800'000'000);
  std::shared_ptr<app::Services> services;
};

}  // namespace apptest
