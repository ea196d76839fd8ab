// Catalog texts: an accepted catalog writes and reads back to the same apps and platforms, and
// builds into a working catalog with the program's own curated lists.
#include "store/catalog.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (auto platform : {catalog::Platform::Macos, catalog::Platform::Windows}) {
    auto read = catalog::parse(text, platform);
    if (!read) {
      fuzzcheck::readable_error(read.error());
      continue;
    }
    auto written = read->to_json();
    fuzzcheck::expect(written.ok(), "an accepted catalog cannot be written");
    auto again = catalog::parse(*written, platform);
    fuzzcheck::expect(again.ok(), "a written catalog does not read back");
    fuzzcheck::expect(again->apps == read->apps, "a written catalog reads back other apps");
    fuzzcheck::expect(again->generated_at == read->generated_at, "the catalog date changed");
    if (platform == catalog::Platform::Macos) {
      auto built = catalog::build(*std::move(read), catalog::builtin());
      if (!built) fuzzcheck::readable_error(built.error());
    }
  }
  return 0;
}
