// Every synchronous command of the table with arbitrary arguments, against one library in a
// temporary folder. An answer is strict JSON; an error is one readable sentence that quotes
// none of the input and no diagnostic of the program's own code; the library stays sound.
#include "app/dispatch.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands.h"
#include "app/services.h"
#include "check.h"
#include "json/strict.h"
#include "store/catalog.h"

namespace {

namespace fs = std::filesystem;

// The library is opened once per process; its folder is removed at exit.
struct Library {
  fs::path folder;
  fs::path database;
  std::shared_ptr<app::Services> services;
  std::vector<std::string_view> names;

  Library() {
    std::string pattern = (fs::temp_directory_path() / "tavelo-fuzz-XXXXXX").string();
    fuzzcheck::expect(::mkdtemp(pattern.data()) != nullptr, "no temporary folder");
    folder = pattern;
    database = folder / "library.db";
    app::Host host;
    host.mac.open = {"/bin/true", {}};
    host.open_github = [](const std::string&) -> Status { return {}; };
    auto opened = app::Services::open(database, folder / "Downloads", catalog::builtin(), host);
    fuzzcheck::expect(opened.ok(), "the library does not open");
    services = *opened;
    for (const auto& command : app::commands())
      if (command.mode == app::Mode::Sync && command.body != nullptr) names.push_back(command.name);
  }
  ~Library() {
    services.reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

Library& library() {
  static Library opened;
  return opened;
}

bool integrity_holds(const fs::path& database) {
  sqlite3* db = nullptr;
  bool sound = false;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
      const auto* word = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      sound = word != nullptr && std::string_view(word) == "ok";
    }
    sqlite3_finalize(check);
  }
  sqlite3_close(db);
  return sound;
}

void plain_sentence(std::string_view error, std::string_view arguments) {
  fuzzcheck::readable_error(error);
  for (std::string_view diagnostic : {"[json.exception", "what()", "std::", "basic_string"})
    fuzzcheck::expect(error.find(diagnostic) == std::string_view::npos,
                      "an error carries a diagnostic of the program's code");
  // A sentence never repeats what the page sent; short texts may match by chance.
  if (arguments.size() >= 12)
    fuzzcheck::expect(error.find(arguments) == std::string_view::npos,
                      "an error quotes the arguments");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  auto& lib = library();
  // The first byte picks the command; the rest is the arguments' JSON text.
  const std::string_view name = lib.names[data[0] % lib.names.size()];
  const std::string_view arguments(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto args = json::parse(arguments);
  if (!args) return 0;

  auto answer = app::dispatch(lib.services, name, *args);
  if (answer)
    fuzzcheck::expect(json::parse(*answer).ok(), "an answer that is not strict JSON");
  else
    plain_sentence(answer.error(), arguments);

  static unsigned runs = 0;
  if (++runs % 256 == 0)
    fuzzcheck::expect(integrity_holds(lib.database), "the library fails its integrity check");
  return 0;
}
