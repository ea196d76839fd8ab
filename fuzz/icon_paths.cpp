// The icon search's readers of outside text: a tree listing read and its candidates ordered,
// and a README's logo link. Every answered path gets a score, and candidates come best first.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"
#include "monthly/icons/score.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view repo = "acme/Rocket";
  if (const auto tree = monthly::icons::read_tree(text)) {
    const auto paths = monthly::icons::candidates(repo, *tree);
    std::uint16_t last = 100;
    for (const auto& path : paths) {
      const auto score = monthly::icons::score(repo, path);
      fuzzcheck::expect(score.has_value(), "a candidate without a score");
      fuzzcheck::expect(*score >= 31 && *score <= 99, "a score out of range");
      fuzzcheck::expect(*score <= last, "candidates out of order");
      last = *score;
    }
  }
  const auto logo = monthly::icons::logo_path(repo, text, "https://raw.githubusercontent.com",
                                              "https://github.com");
  if (logo) {
    fuzzcheck::expect(monthly::icons::score(repo, *logo).has_value(), "a logo without a score");
    fuzzcheck::expect(text.find(*logo) != std::string_view::npos, "a logo not taken from the text");
  }
  return 0;
}
