#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/services.h"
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

// A running core on a library in a fresh temporary folder, with a browser that records.
struct Core {
  Core();

  testkit::TempDir folder;
  std::shared_ptr<Browser> browser = std::make_shared<Browser>();
  std::shared_ptr<app::Services> services;
};

}  // namespace apptest
