#include "monthly/builtin.h"

#include <cstdio>
#include <exception>
#include <string_view>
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

std::string builtin_json() {
  // The embedded text is the compact JSON of the issues followed by one line end.
  std::string_view issues = embedded::monthly_json;
  if (issues.ends_with('\n')) issues.remove_suffix(1);
  std::string out = "{\"checked\":0,\"issues\":";
  out.reserve(out.size() + issues.size() + 1);
  out += issues;
  out += '}';
  return out;
}

}  // namespace monthly
