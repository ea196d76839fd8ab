// The code host's latest-release answer, read for every origin and both architectures: an
// answer is a release or one readable sentence.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check.h"
#include "net/endpoints.h"
#include "project/release_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the origin and the architecture; the rest is the answer's text.
  const auto origin = static_cast<release::Origin>(data[0] % 4);
  const std::string_view arch = (data[0] & 0x10) != 0 ? "ARM64" : "x64";
  const Result<std::string> fetched(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  static const Endpoints endpoints;
  auto read = release::parse_release("octo/tool", fetched, std::nullopt, "unknown", origin,
                                     endpoints, arch);
  if (!read) fuzzcheck::readable_error(read.error());
  return 0;
}
