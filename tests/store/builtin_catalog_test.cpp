// The working catalog that the program starts with, built from its own embedded data.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "json/strict.h"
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

  // nullopt means that there is no synchronised catalog, so the result rests on the embedded data
  // alone.
  auto working = catalog::load(data, std::nullopt);
  ASSERT_TRUE(working.ok()) << working.error();
  EXPECT_GE(working->apps.size(), 200u);

  // Counts the repositories by their platform list, order included, so the same two platforms in
  // reverse order make a second row. The table is printed for the reader and nothing is asserted
  // on it.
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
  // Declared before storage, so the folder object is destroyed after the storage whose file lies
  // in it.
  testkit::TempDir dir;
  auto storage = Storage::open_file((dir / "library.db").string(), catalog::builtin());
  ASSERT_TRUE(storage.ok()) << storage.error();
  EXPECT_GE(storage->catalog().apps.size(), 200u);
  EXPECT_TRUE(store::is_project(*storage, "wireshark/wireshark"));
}

// The generator prepares the working catalog and the Windows repositories from the same texts;
// what the program embeds must be what the core makes of its embedded catalogs now.
TEST(BuiltinCatalog, ThePreparedDataIsWhatTheCatalogsMake) {
  const catalog::Builtin& data = catalog::builtin();
  // The comparisons further down need prepared texts that are really there. Without them the
  // unprepared copy would equal data, and the test would compare a result with itself.
  ASSERT_FALSE(data.working.empty());
  ASSERT_FALSE(data.windows_names.empty());
  auto made = catalog::prepare(data);
  ASSERT_TRUE(made.ok()) << made.error();
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole texts; the message
  // names the script to run instead.
  EXPECT_TRUE(made->working == data.working) << "run scripts/generate-data.sh";
  EXPECT_TRUE(made->windows_names == data.windows_names) << "run scripts/generate-data.sh";

  // Emptying both prepared fields makes load work from the source catalogs, so built is the
  // yardstick for the two shorter ways: loading with the prepared data and reading the prepared
  // text directly.
  catalog::Builtin unprepared = data;
  unprepared.windows_names = {};
  unprepared.working = {};
  auto built = catalog::load(unprepared, std::nullopt);
  auto with_names = catalog::load(data, std::nullopt);
  auto read = Catalog::from_json(data.working);
  ASSERT_TRUE(built.ok() && with_names.ok() && read.ok());
  for (const Catalog* other : {&*with_names, &*read}) {
    EXPECT_EQ(other->generated_at, built->generated_at);
    EXPECT_TRUE(other->apps == built->apps);
    EXPECT_TRUE(other->platforms == built->platforms);
  }

  // A synchronised catalog is built with the prepared Windows repositories as with the full
  // Windows catalog.
  auto main = json::parse(data.main);
  ASSERT_TRUE(main.ok());
  // One real app under a date far in the future. Finding that date in the result shows that the
  // synchronised text was used and not the embedded main catalog.
  const std::string synced = json::write(
      json::Value{{"generatedAt", "2099-01-01T00:00:00.000Z"}, {"apps", {(*main)["apps"][0]}}});
  auto stored_built = catalog::load(unprepared, synced);
  auto stored_with_names = catalog::load(data, synced);
  ASSERT_TRUE(stored_built.ok() && stored_with_names.ok());
  EXPECT_EQ(stored_with_names->generated_at, "2099-01-01T00:00:00.000Z");
  EXPECT_TRUE(stored_built->apps == stored_with_names->apps);
  EXPECT_TRUE(stored_built->platforms == stored_with_names->platforms);
}

// from_json takes the exact form that to_json writes: three keys of fixed types and nothing beside
// them. A missing or extra key, an unknown platform word or text after the end makes the whole
// text invalid.
TEST(BuiltinCatalog, ThePreparedFormsReadOnlyWhatTheyWrite) {
  struct Case {
    const char* text;
    bool reads;
  };
  const Case cases[] = {
      {R"({"generatedAt":"t","apps":[{"a":2.5,"b":1}],"platforms":{"o/n":["windows","macos"]}})",
       true},
      {R"({"generatedAt":"t","apps":[],"platforms":{}})", true},
      {R"({"generatedAt":"t","apps":[]})", false},
      {R"({"generatedAt":"t","apps":[],"platforms":{},"extra":1})", false},
      {R"({"generatedAt":1,"apps":[],"platforms":{}})", false},
      {R"({"generatedAt":"t","apps":{},"platforms":{}})", false},
      {R"({"generatedAt":"t","apps":[],"platforms":{"o/n":"macos"}})", false},
      {R"({"generatedAt":"t","apps":[],"platforms":{"o/n":["linux"]}})", false},
      {R"([])", false},
      {R"({"generatedAt":"t","apps":[],"platforms":{}} trailing)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto read = Catalog::from_json(c.text);
    ASSERT_EQ(read.ok(), c.reads);
    if (read.ok()) {
      // Writing must give back the same bytes. In the first case 2.5 and 1 keep their number
      // forms, and windows stays ahead of macos.
      EXPECT_EQ(*read->to_json(), c.text);
    } else {
      // One error text serves for broken syntax, wrong types and wrong keys alike.
      EXPECT_EQ(read.error(), "目录格式无效");
    }
  }

  // windows_names is the one field that gets filled, so the list can come from nowhere else. It
  // must be an array of texts: an object, a number among the names, broken JSON and a bare string
  // are refused.
  catalog::Builtin names{.main = {}, .windows = {}, .github = {}, .practical = {}, .projects = {}};
  for (const char* wrong : {"{}", R"(["a/b",1])", "[", "\"a/b\""}) {
    SCOPED_TRACE(wrong);
    names.windows_names = wrong;
    EXPECT_FALSE(catalog::windows_repositories(names).ok());
  }
  names.windows_names = R"(["a/b","C/d"])";
  auto listed = catalog::windows_repositories(names);
  ASSERT_TRUE(listed.ok());
  // Names come back in their order and with their capitals, as "C/d" shows.
  EXPECT_EQ(*listed, (std::vector<std::string>{"a/b", "C/d"}));
}

}  // namespace
