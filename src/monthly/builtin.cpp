#include "monthly/builtin.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "embedded/monthly_json.h"

namespace monthly {

const std::vector<Issue>& builtin_issues() {
  static const std::vector<Issue> issues = [] {
    auto read = read_issues(embedded::monthly_json);
    if (!read) {
      std::fputs("bundled HelloGitHub issues\n", stderr);
      std::terminate();
    }
    return std::move(read).value();
  }();
  return issues;
}

Monthly builtin() {
  return Monthly{0, builtin_issues()};
}

}  // namespace monthly
