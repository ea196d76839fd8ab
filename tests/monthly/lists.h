#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "monthly/monthly.h"

namespace monthly_test {

// A complete issue of `count` made-up projects whose names do not occur in the built-in list.
inline Issue made_issue(std::uint32_t number, std::size_t count) {
  Issue issue{number, {}};
  for (std::size_t i = 0; i < count; ++i) {
    issue.projects.push_back({"maker" + std::to_string(number) + "/project-" + std::to_string(i),
                              "其它", "测试用的项目。"});
  }
  return issue;
}

}  // namespace monthly_test
