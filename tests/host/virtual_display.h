#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace hosttest {

// A child process, ended (SIGTERM, then reaped) when this goes.
class Child {
 public:
  // `close_in_child`: a descriptor the child must not inherit; `output`, when not empty, the
  // file that the child's standard output and error are appended to.
  explicit Child(std::vector<std::string> argv, int close_in_child = -1,
                 const std::string& output = {});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// An Xvfb server on a display number it picks itself; empty `name()` when it did not start.
class VirtualDisplay {
 public:
  VirtualDisplay();
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::optional<Child> server_;
};

}  // namespace hosttest
