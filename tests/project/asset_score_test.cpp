/*
 * Pins how release assets are scored, filtered and ordered for ARM64 and x64 by running
 * release::score, release::choose and release::has_word over tables of inputs. The scoring tables
 * vary first the name, then the address and size. The choice tables check that accepted assets
 * come back best first and when a digest known from the catalog is attached. Expected points are
 * literals, so a change of scoring weights has to be repeated here.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "project/asset_choice.h"
#include "project/release_fixtures.h"

namespace {

using fixtures::address;
using fixtures::repo;

// Stands for an empty score. It can share a column with real points because the lowest score
// expected below is 1, for a plain macOS zip.
constexpr int rejected = 0;

int score_on(const Asset& asset, const std::string& arch) {
  const auto points = release::score(Endpoints{}, asset, repo, arch);
  return points ? *points : rejected;
}

// Device names are matched without regard to case and up to the first dot, so NUL.pkg and
// aux.app.dmg are refused. The whole stem must match, so com10.dmg and console.dmg pass.
TEST(AssetScore, NamesOnBothArchitectures) {
  struct Case {
    std::string name;
    int arm;
    int x64;
  };
  // The points add up from two parts: 3 for a dmg, 2 for a pkg or 1 for a zip, plus 20 when the
  // name gives just the asked architecture, 10 when it covers both and 0 when it names none.
  // App-darwin-arm64.zip is thus 20 + 1 = 21 on ARM64 and refused on x64, and App-arm64-Intel.dmg
  // is 10 + 3 = 13 on both. The longest accepted name has 161 + 4 = 165 bytes; one more is
  // refused.
  const Case cases[] = {
      // Kind of package and architecture words.
      {"App-1.2-arm64.dmg", 23, rejected},
      {"App-1.2-universal.dmg", 13, 13},
      {"App-1.2.dmg", 3, 3},
      {"App-1.2-x64.dmg", rejected, 23},
      {"App-1.2-arm64-x64.dmg", 13, 13},
      {"App-universal2-arm64.dmg", 13, 13},
      {"App-aarch64.pkg", 22, rejected},
      {"App-Apple-Silicon.dmg", 23, rejected},
      {"App-arm64e.dmg", 23, rejected},
      {"App-arm64-Intel.dmg", 13, 13},
      {"App.pkg", 2, 2},
      {"App-x86_64.dmg", rejected, 23},
      {"App-x86-64.pkg", rejected, 22},
      {"App-amd64.dmg", rejected, 23},
      {"App-macos-64.dmg", rejected, 23},
      {"App-x86.dmg", rejected, rejected},
      {"App-x86-intel.dmg", rejected, 23},
      {"App_arm64.dmg", 23, rejected},
      // Zip archives only when they say they are for macOS.
      {"App.zip", rejected, rejected},
      {"App-mac.zip", 1, 1},
      {"App-macos.zip", 1, 1},
      {"App.app.zip", 1, 1},
      {"App-darwin-arm64.zip", 21, rejected},
      {"App-OSX-x64.zip", rejected, 21},
      {"App-macosx.zip", 1, 1},
      {"App-macintosh.zip", rejected, rejected},
      // Other systems, other kinds, build leftovers.
      {"App.exe", rejected, rejected},
      {"App.tar.gz", rejected, rejected},
      {"App", rejected, rejected},
      {"App-win.dmg", rejected, rejected},
      {"App-Windows.pkg", rejected, rejected},
      {"App-win64.dmg", rejected, rejected},
      {"App-ios.dmg", rejected, rejected},
      {"App-armv7.dmg", rejected, rejected},
      {"App-i386.dmg", rejected, rejected},
      {"App-linux.dmg", rejected, rejected},
      {"App-debug.dmg", rejected, rejected},
      {"App-1.2-Source.dmg", rejected, rejected},
      {"App-src.dmg", rejected, rejected},
      {"App.dmg.blockmap", rejected, rejected},
      {"App.sig.dmg", rejected, rejected},
      {"checksums.dmg", rejected, rejected},
      {"Uninstall App.pkg", rejected, rejected},
      {"App-dSYM.dmg", rejected, rejected},
      // Characters and device names.
      {".App.dmg", rejected, rejected},
      {"App+1 (beta)_2.dmg", 3, 3},
      {"App@1.dmg", rejected, rejected},
      {"App,1.dmg", rejected, rejected},
      {"应用.dmg", rejected, rejected},
      {"con.dmg", rejected, rejected},
      {"NUL.pkg", rejected, rejected},
      {"aux.app.dmg", rejected, rejected},
      {"lpt1.dmg", rejected, rejected},
      {"COM9.pkg", rejected, rejected},
      {"com.dmg", 3, 3},
      {"console.dmg", 3, 3},
      {"com10.dmg", 3, 3},
      {"lptx.dmg", 3, 3},
      {"com-.dmg", 3, 3},
      // Length of the name in bytes.
      {std::string(161, 'A') + ".dmg", 3, 3},
      {std::string(162, 'A') + ".dmg", rejected, rejected},
  };
  for (const auto& c : cases) {
    Asset asset{c.name, 1024, std::nullopt, address(c.name)};
    EXPECT_EQ(score_on(asset, "ARM64"), c.arm) << c.name;
    EXPECT_EQ(score_on(asset, "x64"), c.x64) << c.name;
  }
}

TEST(AssetScore, AddressAndSize) {
  struct Case {
    std::string name;
    std::string address;
    std::uint64_t size;
    bool scored;
  };
  const std::string base = "https://github.com/owner/app/releases/download/";
  // In the file name %20, %28, %29 and %2B are accepted as escapes, but %41 for A is not, and a
  // plus sign means itself rather than a space. Sizes run from 1 to 17179869184 bytes, which is 16
  // * 2^30, both ends included.
  const Case cases[] = {
      {"App.dmg", base + "v1.2/App.dmg", 1024, true},
      {"App.dmg", "https://github.com/Owner/APP/releases/download/v1.2/App.dmg", 1024, true},
      {"App.dmg", "HTTPS://GITHUB.COM/owner/app/releases/download/v1.2/App.dmg", 1024, true},
      {"App.dmg", "https://github.com/owner/other/releases/download/v1.2/App.dmg", 1024, false},
      {"App.dmg", "http://github.com/owner/app/releases/download/v1.2/App.dmg", 1024, false},
      {"App.dmg", "https://github.com/owner/app/releases/v1.2/App.dmg", 1024, false},
      {"App.dmg", base + "App.dmg", 1024, false},
      {"App.dmg", base + "/App.dmg", 1024, false},
      {"App.dmg", base + "./App.dmg", 1024, false},
      {"App.dmg", base + "../App.dmg", 1024, false},
      {"App.dmg", base + "v1%2E2/App.dmg", 1024, false},
      {"App.dmg", base + "v1%2e2/App.dmg", 1024, false},
      {"App.dmg", base + "v1?x/App.dmg", 1024, false},
      {"App.dmg", base + "v1#x/App.dmg", 1024, false},
      {"App.dmg", base + "v1\\x/App.dmg", 1024, false},
      {"App.dmg", base + "v1.2/sub/App.dmg", 1024, false},
      {"App.dmg", base + "v1.2/Other.dmg", 1024, false},
      {"App.dmg", base + "v1.2/app.dmg", 1024, false},
      {"App.dmg", base + "v1.2/%41pp.dmg", 1024, false},
      // The few escapes the code host writes.
      {"App Setup (1).dmg", base + "v1.2/App%20Setup%20%281%29.dmg", 1024, true},
      {"App Setup (1).dmg", base + "v1.2/App+Setup+(1).dmg", 1024, false},
      {"App+1.dmg", base + "v1.2/App%2B1.dmg", 1024, true},
      {"App+1.dmg", base + "v1.2/App%2b1.dmg", 1024, true},
      {"App+1.dmg", base + "v1.2/App+1.dmg", 1024, true},
      // Size bounds.
      {"App.dmg", base + "v1.2/App.dmg", 0, false},
      {"App.dmg", base + "v1.2/App.dmg", 1, true},
      {"App.dmg", base + "v1.2/App.dmg", 17179869184u, true},
      {"App.dmg", base + "v1.2/App.dmg", 17179869185u, false},
  };
  for (const auto& c : cases) {
    const Asset asset{c.name, c.size, std::nullopt, c.address};
    EXPECT_EQ(score_on(asset, "ARM64") != rejected, c.scored) << c.address << " " << c.size;
  }
}

TEST(AssetChoice, OrdersBestFirstOnBothArchitectures) {
  using fixtures::asset;
  // App-webview.dmg and App-Installer.dmg are listed ahead of App.dmg but must come after it.
  // App-b.dmg is listed ahead of App-a.dmg and must stay there, which an alphabetical tie-break
  // would undo.
  const std::vector<Asset> listed = {
      asset("App-x64.dmg"),   asset("App-webview.dmg"),   asset("App-Installer.dmg"),
      asset("App.dmg"),       asset("App-mac-arm64.zip"), asset("App-universal.dmg"),
      asset("App-arm64.dmg"), asset("App.pkg"),           asset("checksums.txt"),
      asset("App-b.dmg"),     asset("App-a.dmg"),         asset("App-linux.dmg"),
  };
  struct Case {
    std::string arch;
    std::vector<std::string> names;
  };
  // An architecture match outweighs the package kind: on ARM64 the zip with 21 points precedes the
  // universal dmg with 13. App.pkg has 2 points and comes last, behind even the installer and
  // webview images.
  const Case cases[] = {
      {"ARM64",
       {"App-arm64.dmg", "App-mac-arm64.zip", "App-universal.dmg", "App.dmg", "App-b.dmg",
        "App-a.dmg", "App-Installer.dmg", "App-webview.dmg", "App.pkg"}},
      {"x64",
       {"App-x64.dmg", "App-universal.dmg", "App.dmg", "App-b.dmg", "App-a.dmg",
        "App-Installer.dmg", "App-webview.dmg", "App.pkg"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    for (const auto& one :
         release::choose(Endpoints{}, fixtures::repo, listed, c.arch, std::nullopt)) {
      names.push_back(one.name);
    }
    EXPECT_EQ(names, c.names) << c.arch;
  }
  // When nothing scores, the result is an empty list.
  EXPECT_TRUE(release::choose(Endpoints{}, fixtures::repo, {asset("App.exe")}, "x64", std::nullopt)
                  .empty());
}

TEST(AssetChoice, LendsTheCatalogDigestOnlyToTheIdenticalFile) {
  const Asset catalog{"App.dmg", 1024, fixtures::sha256_a, address("App.dmg")};
  struct Case {
    Asset file;
    std::optional<std::string> digest;
  };
  // A missing digest is filled in when size and address both agree with the catalog. A digest the
  // file already carries wins over the catalog's. A size of 2048 or an address under v1.3 leaves
  // the digest empty without dropping the file.
  const Case cases[] = {
      {Asset{"App.dmg", 1024, std::nullopt, address("App.dmg")}, fixtures::sha256_a},
      {Asset{"App.dmg", 1024, fixtures::sha256_empty, address("App.dmg")}, fixtures::sha256_empty},
      {Asset{"App.dmg", 2048, std::nullopt, address("App.dmg")}, std::nullopt},
      {Asset{"App.dmg", 1024, std::nullopt, address("App.dmg", "v1.3")}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto chosen = release::choose(Endpoints{}, fixtures::repo, {c.file}, "ARM64", catalog);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].digest, c.digest) << c.file.size << " " << c.file.browser_download_url;
  }
  // A matching catalog entry without a digest has nothing to lend.
  Asset plain_catalog = catalog;
  plain_catalog.digest.reset();
  const auto chosen = release::choose(Endpoints{}, fixtures::repo,
                                      {Asset{"App.dmg", 1024, std::nullopt, address("App.dmg")}},
                                      "ARM64", plain_catalog);
  EXPECT_EQ(chosen.at(0).digest, std::nullopt);
}

TEST(AssetChoice, HasWordComparesWholeTokens) {
  struct Case {
    std::string text;
    bool found;
  };
  // Hyphen, underscore, dot and Chinese characters end a token, and one matching word is enough.
  // app-arm-64.dmg splits into arm and 64, neither of which is arm64. Case counts, so ARM64 does
  // not match.
  const Case cases[] = {
      {"app-arm64.dmg", true},
      {"arm64", true},
      {"app_arm64.dmg", true},
      {"app-arm64e.dmg", false},
      {"应用arm64版", true},
      {"App-ARM64.dmg", false},
      {"", false},
      {"app-arm-64.dmg", false},
      {"mac-app", true},
      {"macapp", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(release::has_word(c.text, {"mac", "arm64"}), c.found) << c.text;
  }
}

}  // namespace
