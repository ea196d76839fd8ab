/*
 * Checks that the cask table has 48 rows and that each row's repo equals the fullName of some app
 * in the catalog loaded from built-in data.
 */
#include <gtest/gtest.h>

#include <optional>

#include "download/macos_casks.h"
#include "store/catalog.h"

namespace {

TEST(BuiltinCasks, EveryCaskNamesAnAppOfTheWorkingCatalog) {
  auto working = catalog::load(catalog::builtin(), std::nullopt);
  ASSERT_TRUE(working.ok()) << working.error();
  EXPECT_EQ(macos::casks().size(), 48u);
  for (const auto& row : macos::casks()) {
    bool found = false;
    for (const auto& app : working->apps) found = found || app.value("fullName", "") == row.repo;
    EXPECT_TRUE(found) << row.repo;
  }
}

}  // namespace
