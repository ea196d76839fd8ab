#include <optional>
#include <string_view>
#include <utility>

#include "store/catalog.h"

namespace catalog {

Result<Catalog> load(const Builtin& builtin, std::optional<std::string_view> stored) {
  auto main = parse(builtin.main, Platform::Macos);
  if (!main) return std::move(main).take_error();
  if (stored) {
    // A stored catalog that does not read is dropped silently; a tie keeps the stored one.
    auto kept = parse(*stored, Platform::Macos);
    if (kept && !(kept->generated_at < main->generated_at)) return build(std::move(*kept), builtin);
  }
  return build(std::move(*main), builtin);
}

}  // namespace catalog
