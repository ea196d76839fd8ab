#pragma once

#include <filesystem>

#include "json/strict.h"
#include "store/fixtures/library.h"
#include "support/files.h"

namespace apptest {

// The test driver, built beside the test binaries.
inline std::filesystem::path driver_program() {
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  return self.parent_path().parent_path() / "tools" / "tavelo-driver";
}

// Writes the store's small built-in data set into `folder` and answers the driver
// configuration's "builtin" member naming those files.
inline json::Value write_builtin(const std::filesystem::path& folder) {
  const fixtures::LibraryData data;
  const std::pair<const char*, const std::string*> texts[] = {{"main", &data.main},
                                                              {"windows", &data.windows},
                                                              {"github", &data.github},
                                                              {"practical", &data.practical},
                                                              {"projects", &data.projects}};
  json::Value builtin = json::Value::object();
  for (const auto& [key, content] : texts) {
    testkit::write_file(folder / key, *content);
    builtin[key] = (folder / key).string();
  }
  return builtin;
}

}  // namespace apptest
