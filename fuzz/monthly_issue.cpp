// The monthly publication: an issue document and the README that lists the issues. A document
// is read as a complete issue of its number or refused with one readable sentence; a list is
// an unbroken run ending at the known number.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"
#include "monthly/parse.h"
#include "net/endpoints.h"

namespace {

// The number an issue document's heading claims, so real documents reach past the heading
// check; 1 when it claims none.
std::uint32_t claimed_number(std::string_view text) {
  constexpr std::string_view heading = "《HelloGitHub》第 ";
  const auto at = text.find(heading);
  if (at == std::string_view::npos) return 1;
  std::uint32_t number = 0;
  for (std::size_t i = at + heading.size(); i < text.size() && text[i] >= '0' && text[i] <= '9';
       ++i) {
    number = number * 10 + static_cast<std::uint32_t>(text[i] - '0');
    if (number > 100000) break;
  }
  return number == 0 ? 1 : number;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  static const Endpoints endpoints;
  static const monthly::Addresses addresses(endpoints);
  const std::uint32_t number = claimed_number(text);
  auto issue = monthly::parse_issue(number, text, addresses);
  if (issue)
    fuzzcheck::expect(issue->number == number && issue->is_complete(), "an incomplete issue read");
  else
    fuzzcheck::readable_error(issue.error());

  for (std::uint32_t known : {1u, 27u, 120u}) {
    auto numbers = monthly::latest_numbers(text, known);
    if (!numbers) {
      fuzzcheck::readable_error(numbers.error());
      continue;
    }
    fuzzcheck::expect(!numbers->empty() && numbers->back() == known,
                      "a run not ending at the known number");
    for (std::size_t i = 1; i < numbers->size(); ++i)
      fuzzcheck::expect((*numbers)[i - 1] == (*numbers)[i] + 1, "a broken run of numbers");
  }
  return 0;
}
