/*
 * Checks where release::release_origin says an application's release comes from, and which file
 * release::catalog_asset offers for each architecture. The helper download writes a catalog entry
 * as JSON and file_of builds the Asset that entry must be read as, so their shared tag, size and
 * digest have to change together. An application built by app starts out complete, and each case
 * then replaces the keys it is about. The first test looks names up in a catalog and a project
 * list, the second hands single applications in directly.
 */
#include "project/release_origin.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "project/release_fixtures.h"

namespace {

using fixtures::sha256_empty;
using release::CatalogDownload;
using release::Origin;

// A download entry of the catalog, pointing into `repo`'s release files of tag "v2.0".
json::Value download(const std::string& repo, const std::string& name,
                     const json::Value& size = 2048, const json::Value& digest = sha256_empty) {
  // Size and digest are taken as raw JSON so that a case can plant a text, a fraction or null
  // there. The address is built from the same name, so the case where the two differ has to write
  // its object out by hand.
  return json::Value{{"name", name},
                     {"size", size},
                     {"digest", digest},
                     {"url", fixtures::address(name, "v2.0", repo)}};
}

Asset file_of(const std::string& repo, const std::string& name) {
  return Asset{name, 2048, sha256_empty, fixtures::address(name, "v2.0", repo)};
}

// A catalog application with the keys that decide where its release comes from.
json::Value app(const std::string& repo, const json::Value& extra = json::Value::object()) {
  // The version "2.0" has no "v" although the address lies under the tag "v2.0"; the expected
  // CatalogDownload carries the catalog's spelling.
  json::Value one{{"fullName", repo},
                  {"version", "2.0"},
                  {"description", "一个应用"},
                  {"downloads", {{"macos", download(repo, "App-2.0-universal.dmg")}}}};
  // This replaces whole keys and does not merge inside them: an empty "downloads" in `extra`
  // removes the default macOS entry.
  one.update(extra);
  return one;
}

// An access text beats a practical text, which beats a manifest text. Values of another type do
// not count, so "owner/numbers" ends up as GitHub. A GitHub origin carries no catalog download
// even though the entry of "owner/plain" has one.
TEST(ReleaseOrigin, EachOriginAndItsCatalogDownload) {
  // The order of the entries matters: "owner/Twice" stands before "owner/twice", so asking for the
  // second finds the first, whose case differs, and fails. The entry whose fullName is a number
  // must be stepped over without upsetting the search.
  const std::vector<json::Value> apps = {
      app("owner/plain"),
      app("owner/manifest", {{"manifest", "app"}}),
      app("owner/practical", {{"practical", "说明"}, {"manifest", "app"}}),
      app("owner/numbers", {{"manifest", 1}, {"practical", nullptr}, {"access", false}}),
      app("owner/access", {{"access", "请按说明部署"}, {"practical", "说明"}}),
      app("Owner/Mixed"),
      app("owner/bare", {{"manifest", "app"}, {"downloads", json::Value::object()}}),
      json::Value{{"fullName", 5}},
      app("owner/Twice"),
      app("owner/twice", {{"manifest", "app"}}),
  };
  // Two of these names overlap with the catalog, which is asked first. "owner/plain" therefore
  // resolves as GitHub and not as Project, and "owner/mixed" is refused although it is listed here
  // letter for letter, because "Owner/Mixed" in the catalog has already decided.
  const catalog::ProjectIndex projects = {"tools/cli", "owner/plain", "owner/mixed", "Tools/Up"};
  struct Case {
    std::string repo;
    std::optional<release::ReleaseOrigin> expected;
    std::string error;
  };
  const auto universal = [](const std::string& repo) {
    return CatalogDownload{"2.0", file_of(repo, "App-2.0-universal.dmg")};
  };
  const std::string missing = "目录中没有该项目";
  const Case cases[] = {
      {"owner/plain", release::ReleaseOrigin{Origin::GitHub, std::nullopt}, ""},
      {"owner/manifest", release::ReleaseOrigin{Origin::Manifest, universal("owner/manifest")}, ""},
      {"owner/practical", release::ReleaseOrigin{Origin::Practical, universal("owner/practical")},
       ""},
      {"owner/numbers", release::ReleaseOrigin{Origin::GitHub, std::nullopt}, ""},
      {"owner/bare", release::ReleaseOrigin{Origin::Manifest, std::nullopt}, ""},
      {"tools/cli", release::ReleaseOrigin{Origin::Project, std::nullopt}, ""},
      {"Tools/Up", release::ReleaseOrigin{Origin::Project, std::nullopt}, ""},
      {"owner/access", std::nullopt, "请按项目说明获取或部署"},
      // Letter case: the first catalog name equal without regard to case decides.
      {"owner/mixed", std::nullopt, missing},
      {"owner/twice", std::nullopt, missing},
      {"Owner/Plain", std::nullopt, missing},
      {"tools/up", std::nullopt, missing},
      {"TOOLS/CLI", std::nullopt, missing},
      {"nobody/else", std::nullopt, missing},
      {"", std::nullopt, missing},
  };
  for (const auto& c : cases) {
    auto origin = release::release_origin(c.repo, apps, projects, Endpoints{}, "ARM64");
    // Stops the test on a mismatch, so that below a good origin implies that c.expected holds a
    // value to compare with.
    ASSERT_EQ(origin.ok(), c.expected.has_value()) << c.repo;
    if (origin) {
      EXPECT_EQ(*origin, *c.expected) << c.repo;
    } else {
      EXPECT_EQ(origin.error(), c.error) << c.repo;
    }
  }
}

// On x64 the "macosIntel" entry is used if it is an object, otherwise the "macos" entry; ARM64
// looks at "macos" alone. The file must then suit the architecture, which is why "arm only" offers
// nothing on x64.
TEST(ReleaseOrigin, CatalogDownloadFollowsTheArchitecture) {
  const std::string repo = "owner/app";
  const std::string arm = "App-2.0-arm64.dmg";
  const std::string intel = "App-2.0-x64.dmg";
  const std::string universal = "App-2.0-universal.dmg";
  const json::Value both{{"macos", download(repo, arm)}, {"macosIntel", download(repo, intel)}};
  struct Case {
    std::string label;
    json::Value app;
    std::optional<std::string> on_arm;  // the file offered, none when there is no download
    std::optional<std::string> on_x64;
  };
  const auto with_downloads = [&](const json::Value& downloads) {
    return app(repo, {{"downloads", downloads}});
  };
  const auto with_macos = [&](const json::Value& entry) {
    return with_downloads({{"macos", entry}});
  };
  // `extra` can add or replace a key but not take one away, so the version is erased afterwards.
  json::Value no_version = app(repo);
  no_version.erase("version");
  // A flawed entry gives no download instead of an error. The size 2^63 is one more than a signed
  // 64-bit integer can hold, and a size of 0 is refused as well. In the digest row, substr(7)
  // drops "sha256:" so that only the case of the prefix is wrong.
  const Case cases[] = {
      {"universal only", app(repo), universal, universal},
      {"both", with_downloads(both), arm, intel},
      {"intel not an object",
       with_downloads({{"macos", download(repo, universal)}, {"macosIntel", "x"}}), universal,
       universal},
      {"intel null",
       with_downloads({{"macos", download(repo, universal)}, {"macosIntel", nullptr}}), universal,
       universal},
      {"arm only", with_macos(download(repo, arm)), arm, std::nullopt},
      {"intel only", with_downloads({{"macosIntel", download(repo, intel)}}), std::nullopt, intel},
      {"fractional size", with_macos(download(repo, universal, 2048.5)), std::nullopt,
       std::nullopt},
      {"negative size", with_macos(download(repo, universal, -2048)), std::nullopt, std::nullopt},
      {"text size", with_macos(download(repo, universal, "2048")), std::nullopt, std::nullopt},
      {"size of 2^63", with_macos(download(repo, universal, 9223372036854775808u)), std::nullopt,
       std::nullopt},
      {"empty file", with_macos(download(repo, universal, 0)), std::nullopt, std::nullopt},
      {"upper-case digest prefix",
       with_macos(download(repo, universal, 2048, "SHA256:" + sha256_empty.substr(7))),
       std::nullopt, std::nullopt},
      {"no digest", with_macos(download(repo, universal, 2048, nullptr)), std::nullopt,
       std::nullopt},
      {"other repository", with_macos(download("other/app", universal)), std::nullopt,
       std::nullopt},
      {"name not the address's file",
       with_macos(json::Value{{"name", universal},
                              {"size", 2048},
                              {"digest", sha256_empty},
                              {"url", fixtures::address("App.dmg", "v2.0", repo)}}),
       std::nullopt, std::nullopt},
      {"windows file", with_macos(download(repo, "App-2.0-win64.exe")), std::nullopt, std::nullopt},
      {"no url",
       with_macos(json::Value{{"name", universal}, {"size", 2048}, {"digest", sha256_empty}}),
       std::nullopt, std::nullopt},
      {"no downloads", app(repo, {{"downloads", nullptr}}), std::nullopt, std::nullopt},
      {"no version", no_version, std::nullopt, std::nullopt},
      {"number version", app(repo, {{"version", 2}}), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // The braced list lives as long as the inner loop, so the references to its pairs stay valid.
    for (const auto& [arch, file] :
         {std::pair{std::string("ARM64"), c.on_arm}, std::pair{std::string("x64"), c.on_x64}}) {
      const auto offered = release::catalog_asset(c.app, Endpoints{}, arch);
      ASSERT_EQ(offered.has_value(), file.has_value()) << c.label << " " << arch;
      if (offered) {
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(*offered, (CatalogDownload{"2.0", file_of(repo, *file)}))
            << c.label << " " << arch;
      }
    }
  }
}

}  // namespace
