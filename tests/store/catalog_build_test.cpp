/*
 * Small source texts are merged into one catalog, and its app order, merged keys and platform
 * lists are compared with results worked out by hand. sample() writes the texts; built() parses
 * the main one for macOS and passes it to catalog::build with the others. The failure test swaps
 * in one broken text at a time. Letter case differs between the sources, because matching without
 * regard to case decides whether a curated entry merges into an app or is appended. The project
 * index has its own parser and its own test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "store/catalog.h"
#include "store/fixtures/catalog_apps.h"

namespace {

using catalog::Platform;
using Platforms = std::vector<Platform>;
constexpr Platform W = Platform::Windows;
constexpr Platform M = Platform::Macos;

// The second catalog is indented with CRLF line ends, as it is shipped.
std::string windows_text(const std::vector<json::Value>& apps) {
  json::Value root{{"generatedAt", "2025-05-01T00:00:00.000Z"}, {"apps", apps}};
  std::string text;
  // dump(2) ends its lines with a bare LF, and each gets a CR in front. Line breaks inside JSON
  // strings are written as escapes, so only the layout changes.
  for (const char c : root.dump(2)) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

// A curated entry: `files` names the download entries whose `file` is true.
json::Value entry(const std::string& full_name, const std::vector<std::string>& files = {}) {
  json::Value value{{"fullName", full_name}, {"title", "标题 " + full_name}, {"summary", "摘要"}};
  if (files.empty()) {
    // An entry without files gets a null downloads, a form that the merge has to accept.
    value["downloads"] = nullptr;
  } else {
    for (const auto& platform : files)
      value["downloads"][platform] = {{"file", true}, {"name", "x"}};
  }
  return value;
}

struct Data {
  std::string main;
  std::string windows;
  std::string github;
  std::string practical;
  // The last value given is an empty project index. The prepared texts are not set, so build works
  // from the sources themselves.
  catalog::Builtin builtin() const { return {main, windows, github, practical, "{}"}; }
};

Data sample() {
  json::Value one = fixtures::app("Alpha", "One");
  for (const char* key : {"manifest", "title", "summary", "localCategory", "projectIssue", "github",
                          "community", "reference", "practical", "access"}) {
    // Fills the overlay keys of the main app with a text that is easy to recognise. After the
    // build, each of them must be gone or replaced by the curated value.
    one[key] = "from the outside catalog";
  }
  Data data;
  data.main = fixtures::catalog_text({
      one, fixtures::app("beta", "two", {"windows", "macos"}), fixtures::app("gamma", "three"),
      fixtures::app("theta", "win", {"windows"}),  // dropped, but in `platforms`
  });
  data.windows = windows_text(
      {fixtures::app("Gamma", "Three", {"windows"}), fixtures::app("delta", "four", {"windows"})});

  // Matches "Alpha/One" by its lower-cased name, so it merges instead of being appended. Its
  // Windows file goes to the platform list.
  json::Value alpha = entry("alpha/one", {"windows"});
  alpha["localCategory"] = "developer";
  alpha["github"] = true;
  alpha["reference"] = "https://example.org/post";
  alpha["access"] = "开发框架";
  alpha["downloads"]["macos"] = {{"file", false}};
  json::Value eps = entry("eps/five");
  eps["access"] = "自托管服务";
  data.github = json::write(json::Value::array({alpha, eps, entry("eta/seven", {"macos"})}));

  // practical puts this entry under the shorter merge rule, and community is set to show that the
  // rule does not carry it over.
  json::Value beta = entry("Beta/Two");
  beta["practical"] = "awesome-mac";
  beta["community"] = "社区";
  data.practical = json::write(json::Value::array({
      beta,
      entry("zeta/six", {"windows"}),
      entry("eta/seven", {"macos"}),
      entry("Theta/Win", {"macos"}),
      entry("Delta/Four", {"macos"}),
  }));
  return data;
}

// Parsing for macOS is what leaves out an app with nothing but a Windows download. The parsed
// catalog is moved into build and must not be read afterwards.
Catalog built(const Data& data) {
  auto main = catalog::parse(data.main, M);
  EXPECT_TRUE(main) << main.error();
  auto result = catalog::build(std::move(*main), data.builtin());
  EXPECT_TRUE(result) << result.error();
  return std::move(*result);
}

std::vector<std::string> names(const Catalog& c) {
  std::vector<std::string> out;
  for (const auto& app : c.apps) out.push_back(app["fullName"]);
  return out;
}

TEST(CatalogBuild, MergesAndAppendsTheCuratedEntries) {
  const Data data = sample();
  const Catalog c = built(data);
  EXPECT_EQ(c.generated_at, "2025-06-01T08:30:00.000Z");
  // The main apps come first, then the github entries, then the practical ones. The two merged
  // entries do not appear again. eta/seven stands in both curated lists and is appended twice,
  // since appended entries are not matched against each other. zeta/six offers a Windows file
  // alone, so it reaches the platforms but not the apps, while eps/five is appended although it
  // has no downloads.
  EXPECT_EQ(names(c),
            (std::vector<std::string>{"Alpha/One", "beta/two", "gamma/three", "eps/five",
                                      "eta/seven", "eta/seven", "Theta/Win", "Delta/Four"}));

  // A curated entry without files still gets a key, with an empty list, as eps/five shows. The two
  // eta/seven entries share one key, and macOS is listed there once.
  const std::map<std::string, Platforms> expected = {
      {"Alpha/One", {M, W}},  // a curated Windows file comes after the app's macOS one
      {"beta/two", {W, M}},
      {"gamma/three", {W, M}},  // the second catalog inserts Windows in
                                // front
      {"theta/win", {W, M}},    // matched through the key as the main catalog writes it
      {"delta/four", {W}},
      {"Delta/Four", {M}},  // keys added by the second catalog are not
                            // matched by case
      {"eps/five", {}},
      {"eta/seven", {M}},
      {"zeta/six", {W}},
  };
  EXPECT_EQ(c.platforms, expected);
}

TEST(CatalogBuild, OverlayKeysComeOnlyFromTheCuratedLists) {
  const Catalog c = built(sample());

  // Matched without `practical`: the six project keys, null where the entry lacks one.
  const json::Value& alpha = c.apps[0];
  EXPECT_EQ(alpha["fullName"], "Alpha/One");
  EXPECT_EQ(alpha["title"], "标题 alpha/one");
  EXPECT_EQ(alpha["summary"], "摘要");
  EXPECT_EQ(alpha["localCategory"], "developer");
  EXPECT_EQ(alpha["github"], true);
  EXPECT_TRUE(alpha.contains("community") && alpha["community"].is_null());
  EXPECT_EQ(alpha["reference"], "https://example.org/post");
  // access is set on the curated entry and still does not pass into a merged app; the other three
  // came from the main text and must be removed.
  for (const char* key : {"access", "practical", "manifest", "projectIssue"}) {
    EXPECT_FALSE(alpha.contains(key)) << key;
  }
  // The curated Windows file changes the platform list alone; the app keeps its own downloads.
  EXPECT_EQ(alpha["downloads"], fixtures::app("Alpha", "One")["downloads"]);

  // Matched with `practical`: only the three display keys.
  const json::Value& beta = c.apps[1];
  EXPECT_EQ(beta["title"], "标题 Beta/Two");
  EXPECT_TRUE(beta.contains("localCategory") && beta["localCategory"].is_null());
  for (const char* key : {"practical", "community", "github", "reference"}) {
    EXPECT_FALSE(beta.contains(key)) << key;
  }
  // The entry's downloads is null and must not overwrite what the app has.
  EXPECT_EQ(beta["downloads"], fixtures::app("beta", "two", {"windows", "macos"})["downloads"]);

  // Unmatched apps of the main catalog lose the overlay keys only.
  EXPECT_EQ(c.apps[2], fixtures::app("gamma", "three"));

  // Appended entries travel whole.
  EXPECT_EQ(c.apps[3]["access"], "自托管服务");
  EXPECT_TRUE(c.apps[3]["downloads"].is_null());
}

TEST(CatalogBuild, TheLastAppOfALowerCasedNameTakesTheMerge) {
  Data data = sample();
  // Both names become "same/app" in lower case, so the single curated entry below could belong to
  // either app.
  data.main = fixtures::catalog_text({fixtures::app("Same", "App"), fixtures::app("same", "app")});
  data.github = "[]";
  data.practical = json::write(json::Value::array({entry("SAME/APP", {"windows"})}));
  const Catalog c = built(data);
  ASSERT_EQ(c.apps.size(), 2u);
  EXPECT_FALSE(c.apps[0].contains("title"));
  EXPECT_EQ(c.apps[1]["title"], "标题 SAME/APP");
  // Of the keys "Same/App" and "same/app", the later in byte order answers for the lower form.
  EXPECT_EQ(c.platforms.at("Same/App"), Platforms{M});
  // Capital S is 0x53 and small s is 0x73, so "same/app" is the later key and receives the curated
  // Windows file, after the macOS one it already has.
  EXPECT_EQ(c.platforms.at("same/app"), (Platforms{M, W}));
}

TEST(CatalogBuild, FailsOnBrokenBuiltInData) {
  const Data good = sample();
  struct Case {
    const char* what;
    // A pointer to member that says which source text the case replaces.
    std::string Data::*field;
    std::string text;
    std::string error;  // empty: any reader text
  };
  const std::vector<Case> cases = {
      {"second catalog not JSON", &Data::windows, "{", "目录格式无效"},
      {"second catalog without Windows apps", &Data::windows,
       windows_text({fixtures::app("o", "n", {"macos"})}), "未找到适用于当前系统的有效目录"},
      {"project list not JSON", &Data::github, "[", ""},
      {"project list an object", &Data::github, "{}", ""},
      {"practical list with a repeated key", &Data::practical,
       R"([{"fullName":"a/b","fullName":"a/b"}])", ""},
      {"entry without fullName", &Data::github, R"([{"title":"x"}])", "缺少 GitHub 仓库名"},
      {"entry with a number as fullName", &Data::practical, R"([{"fullName":1}])",
       "缺少 GitHub 仓库名"},
      {"entry that is not an object", &Data::practical, R"(["a/b"])", "缺少 GitHub 仓库名"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case leaves the other texts valid, so the error can come only from the
    // replaced one.
    Data data = good;
    data.*c.field = c.text;
    auto main = catalog::parse(data.main, M);
    ASSERT_TRUE(main);
    auto result = catalog::build(std::move(*main), data.builtin());
    ASSERT_FALSE(result) << c.what;
    // The reader's wording is left open, but it must differ from the refusal for a missing name.
    // That shows that the list was refused as a whole and not for one of its entries.
    if (c.error.empty()) {
      EXPECT_FALSE(result.error().empty()) << c.what;
      EXPECT_NE(result.error(), "缺少 GitHub 仓库名") << c.what;
    } else {
      EXPECT_EQ(result.error(), c.error) << c.what;
    }
  }
}

TEST(ProjectIndex, ReadsTheRepositoryNames) {
  auto index =
      catalog::parse_project_index(R"({"b/two":["ai","media"],"a/one":["developer"],"A/one":[]})");
  ASSERT_TRUE(index) << index.error();
  // The index keeps names and drops their topics, so "A/one" counts even with an empty list. Case
  // separates names, and "A/one" and "a/one" are two members.
  EXPECT_EQ(*index, (catalog::ProjectIndex{"A/one", "a/one", "b/two"}));
  EXPECT_TRUE(index->contains(std::string_view("a/one")));
  EXPECT_FALSE(index->contains(std::string_view("B/two")));

  // The root must be an object and each value an array of texts. A repeated key and text after the
  // end are refused too, with the same error as the rest.
  for (const char* bad :
       {"", "[]", R"({"a/b":"ai"})", R"({"a/b":[1]})", R"({"a/b":[],"a/b":[]})", "{} x"}) {
    auto refused = catalog::parse_project_index(bad);
    ASSERT_FALSE(refused) << bad;
    EXPECT_EQ(refused.error(), "project index") << bad;
  }
}

}  // namespace
