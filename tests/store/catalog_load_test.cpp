/*
 * Exercises catalog::load, which takes the built-in texts and an optional stored catalog text and
 * answers one built catalog. Data holds the built-in texts and stored_at makes a stored text for a
 * given time, so the name of the first app tells which of the two was chosen. The last test
 * damages one built-in text at a time and expects a failure although the stored text is good.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/catalog.h"
#include "store/fixtures/catalog_apps.h"

namespace {

using catalog::Platform;

constexpr const char* kBuiltInTime = "2025-06-01T08:30:00.000Z";

struct Data {
  std::string main = fixtures::catalog_text({fixtures::app("built", "in")}, kBuiltInTime);
  std::string windows = fixtures::catalog_text({fixtures::app("win", "only", {"windows"})});
  // The name is in capitals while the main catalog has "built/in"; the title still reaches that
  // app, so curated entries match without regard to letter case.
  std::string github = json::write(json::Value::array(
      {json::Value{{"fullName", "BUILT/IN"}, {"title", "内置"}, {"downloads", nullptr}}}));
  std::string practical = "[]";
  catalog::Builtin builtin() const { return {main, windows, github, practical, "{}"}; }
};

std::string stored_at(const std::string& generated_at) {
  return fixtures::catalog_text({fixtures::app("stored", "app")}, generated_at);
}

TEST(CatalogLoad, ChoosesBetweenTheStoredAndTheBuiltInCatalog) {
  struct Case {
    const char* what;
    std::optional<std::string> stored;
    const char* chosen;  // fullName of the first app of the chosen catalog
  };
  // On equal times the stored catalog wins, and one millisecond either way decides. A stored text
  // that does not parse or leaves no macOS app falls back to the built-in one without an error,
  // even when its time is newer.
  const std::vector<Case> cases = {
      {"nothing stored", std::nullopt, "built/in"},
      {"same time", stored_at(kBuiltInTime), "stored/app"},
      {"a millisecond newer", stored_at("2025-06-01T08:30:00.001Z"), "stored/app"},
      {"a millisecond older", stored_at("2025-06-01T08:29:59.999Z"), "built/in"},
      {"not JSON", std::string("garbage"), "built/in"},
      {"empty", std::string(), "built/in"},
      {"text after the catalog", stored_at("2026-01-01T00:00:00.000Z") + "x", "built/in"},
      {"no macOS app",
       fixtures::catalog_text({fixtures::app("w", "w", {"windows"})}, "2026-01-01T00:00:00.000Z"),
       "built/in"},
      {"bad generatedAt", stored_at("2026-01-01T00:00:00Z"), "built/in"},
  };
  const Data data;
  for (const auto& c : cases) {
    std::optional<std::string_view> stored;
    // An empty stored text becomes a present but empty view, which is a different input from
    // nothing stored.
    if (c.stored) stored = *c.stored;
    auto loaded = catalog::load(data.builtin(), stored);
    ASSERT_TRUE(loaded) << c.what << ": " << loaded.error();
    ASSERT_FALSE(loaded->apps.empty()) << c.what;
    EXPECT_EQ(loaded->apps[0]["fullName"], c.chosen) << c.what;
    // The chosen catalog is built: the second catalog's repositories are in `platforms`.
    EXPECT_EQ(loaded->platforms.count("win/only"), 1u) << c.what;
  }
}

TEST(CatalogLoad, BuildsTheChosenCatalogWithTheCuratedLists) {
  const Data data;
  auto loaded = catalog::load(data.builtin(), std::nullopt);
  ASSERT_TRUE(loaded) << loaded.error();
  ASSERT_EQ(loaded->apps.size(), 1u);
  EXPECT_EQ(loaded->apps[0]["title"], "内置");
  EXPECT_EQ(loaded->generated_at, kBuiltInTime);
}

TEST(CatalogLoad, FailsWhenTheBuiltInDataDoesNotRead) {
  struct Case {
    const char* what;
    std::string Data::*field;
    std::string text;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"main catalog not JSON", &Data::main, "{", "目录格式无效"},
      {"main catalog without macOS apps", &Data::main,
       fixtures::catalog_text({fixtures::app("w", "w", {"windows"})}),
       "未找到适用于当前系统的有效目录"},
      {"curated entry without a name", &Data::practical, R"([{}])", "缺少 GitHub 仓库名"},
  };
  for (const auto& c : cases) {
    // A fresh Data for each row keeps the damage to the one field that the member pointer selects.
    Data data;
    data.*c.field = c.text;
    // A good stored catalog does not stand in for broken built-in data.
    const std::string stored = stored_at("2026-01-01T00:00:00.000Z");
    auto loaded = catalog::load(data.builtin(), stored);
    ASSERT_FALSE(loaded) << c.what;
    EXPECT_EQ(loaded.error(), c.error) << c.what;
  }
}

}  // namespace
