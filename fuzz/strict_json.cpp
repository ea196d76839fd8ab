// The strict reader: both object orders accept and refuse the same texts, and whatever is read
// writes back to a text that reads as the same value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"
#include "json/strict.h"

namespace {

template <class Json>
void round_trip(const Json& value) {
  auto again = json::parse_as<Json>(json::write(value));
  fuzzcheck::expect(again.ok(), "a written value does not read back");
  fuzzcheck::expect(*again == value, "a written value reads back as another");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto sorted = json::parse(text);
  auto ordered = json::parse_ordered(text);
  fuzzcheck::expect(sorted.ok() == ordered.ok(), "the two readers disagree");
  if (!sorted) {
    fuzzcheck::readable_error(sorted.error());
    return 0;
  }
  round_trip(*sorted);
  round_trip(*ordered);
  return 0;
}
