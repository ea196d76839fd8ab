// Parsing and validating the texts the program reads at start and per details view, against a
// bare nlohmann parse of the same bytes in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "store/catalog.h"

namespace {

using Clock = std::chrono::steady_clock;

// The best of several rounds, in milliseconds per call.
double best_ms(const std::function<void()>& work, int calls) {
  double best = 1e300;
  for (int round = 0; round < 7; ++round) {
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i) work();
    const std::chrono::duration<double, std::milli> spent = Clock::now() - start;
    best = std::min(best, spent.count() / calls);
  }
  return best;
}

void compare(const char* what, std::string_view text, const std::function<bool()>& ours, int calls) {
  if (!ours()) {
    std::printf("%s: our reader refused the text\n", what);
    return;
  }
  const double peer = best_ms([&] { (void)nlohmann::json::parse(text); }, calls);
  const double mine = best_ms([&] { (void)ours(); }, calls);
  std::printf("%-34s %8zu bytes  ours %8.3f ms  nlohmann %8.3f ms  ratio %.2f\n", what, text.size(),
              mine, peer, mine / peer);
}

}  // namespace

int main() {
  const catalog::Builtin& data = catalog::builtin();
  compare("main catalog: parse for macOS", data.main,
          [&] { return catalog::parse(data.main, catalog::Platform::Macos).ok(); }, 10);
  compare("windows catalog: parse", data.windows,
          [&] { return catalog::parse(data.windows, catalog::Platform::Windows).ok(); }, 10);
  compare("working catalog: load and build", data.main,
          [&] { return catalog::load(data, std::nullopt).ok(); }, 5);
  return 0;
}
