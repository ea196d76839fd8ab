// Export file names of setup lists: whatever a list is called, its file lands in the chosen
// folder as "Tavelo-….json", a second export never replaces the first, and both hold the
// list's document.
#include "store/setup_export.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "check.h"
#include "store/setup_lists.h"
#include "text/unicode.h"

namespace {

namespace fs = std::filesystem;

// The folder the exports go to, made once per process and removed at exit.
struct TempFolder {
  fs::path path;

  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tavelo-fuzz-XXXXXX").string();
    fuzzcheck::expect(::mkdtemp(pattern.data()) != nullptr, "no temporary folder");
    path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

const fs::path& folder() {
  static const TempFolder made;
  return made.path;
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void check_written(const fs::path& written, const std::string& document) {
  fuzzcheck::expect(written.parent_path() == folder(), "an export outside the chosen folder");
  const std::string file = written.filename().string();
  fuzzcheck::expect(file.starts_with("Tavelo-") && file.ends_with(".json"),
                    "an export under another name");
  fuzzcheck::expect(contents(written) == document, "an export file without the document");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetupList list;
  list.id = 1;
  list.name.assign(reinterpret_cast<const char*>(data), size);
  // Stored names are UTF-8 of at most `max_name_length` characters.
  if (!text::valid_utf8(list.name) || text::scalar_count(list.name) > setup_lists::max_name_length)
    return 0;
  list.repos = {"octo/tool"};
  const std::string document = setup_lists::export_document(list);

  auto first = setup_lists::export_file(list, folder());
  if (!first) {
    fuzzcheck::readable_error(first.error());
    return 0;
  }
  auto second = setup_lists::export_file(list, folder());
  fuzzcheck::expect(second.ok(), "a second export of a name that worked fails");
  fuzzcheck::expect(*first != *second, "a second export replaced the first");
  check_written(*first, document);
  check_written(*second, document);
  std::error_code ignored;
  fs::remove(*first, ignored);
  fs::remove(*second, ignored);
  return 0;
}
