#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "monthly/addresses.h"
#include "monthly/monthly.h"
#include "runtime/result.h"

namespace monthly {

// The issue numbers to fetch, newest first, read from the links of the publication's README:
// every listed number from `known` upwards, which must form an unbroken run ending at `known`.
// Fails with "HelloGitHub 期号列表不完整".
Result<std::vector<std::uint32_t>> latest_numbers(std::string_view readme, std::uint32_t known);

// Reads one issue document. Malformed lines are skipped; only the whole document is judged:
// "HelloGitHub 期号不匹配" (another issue's heading), "HelloGitHub 月刊不完整" (no
// declaration section, or text that is not UTF-8) or "HelloGitHub 项目或简介不完整"
// (the projects read do not make a complete issue).
Result<Issue> parse_issue(std::uint32_t number, std::string_view document,
                          const Addresses& addresses);

}  // namespace monthly
