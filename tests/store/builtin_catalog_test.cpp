// The working catalog that the program starts with, built from its own embedded data.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "store/catalog.h"
#include "store/storage.h"
#include "support/temp_dir.h"

namespace {

using catalog::Platform;

TEST(BuiltinCatalog, BuildsWithoutAFailureAndKeepsTheForms) {
  const catalog::Builtin& data = catalog::builtin();
  auto windows = catalog::parse(data.windows, Platform::Windows);
  ASSERT_TRUE(windows.ok()) << windows.error();
  EXPECT_FALSE(windows->apps.empty());

  auto working = catalog::load(data, std::nullopt);
  ASSERT_TRUE(working.ok()) << working.error();
  EXPECT_GE(working->apps.size(), 200u);

  std::map<std::string, int> shapes;
  for (const auto& [repo, platforms] : working->platforms) {
    std::string shape;
    for (Platform p : platforms) shape += std::string(catalog::word(p)) + " ";
    ++shapes[shape.empty() ? "(none)" : shape];
  }
  std::printf("working catalog: %zu apps, %zu repositories in platforms\n", working->apps.size(),
              working->platforms.size());
  for (const auto& [shape, count] : shapes) std::printf("  %-16s %d\n", shape.c_str(), count);

  // Overlay keys come only from the curated lists: every app that carries `practical` or
  // `access` names its list and a reference address.
  for (const auto& app : working->apps) {
    if (app.contains("practical")) {
      EXPECT_TRUE(app["practical"].is_string()) << app["fullName"];
      EXPECT_TRUE(app.contains("reference")) << app["fullName"];
    }
    if (app.contains("access")) {
      EXPECT_TRUE(app["access"].is_string()) << app["fullName"];
    }
  }
}

TEST(BuiltinCatalog, AFreshLibraryOpensOnTheBuiltInData) {
  testkit::TempDir dir;
  auto storage = Storage::open_file((dir / "library.db").string(), catalog::builtin());
  ASSERT_TRUE(storage.ok()) << storage.error();
  EXPECT_GE(storage->catalog.apps.size(), 200u);
  EXPECT_TRUE(store::is_project(*storage, "wireshark/wireshark"));
}

}  // namespace
