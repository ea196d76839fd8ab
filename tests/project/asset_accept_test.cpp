/*
 * Checks which files of a release are accepted for installing on a given processor. accepts()
 * weighs the file's name, its digest and its address; each test varies one side and keeps the rest
 * valid, so a refusal can be traced to what the row changes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "project/asset_choice.h"
#include "project/release_fixtures.h"

namespace {

using fixtures::address;
using fixtures::sha256_empty;

const std::string prefix = "https://github.com/owner/app/releases/download/";
// The closing slash belongs to the match: "v1.2/" does not begin "v1.2.1/", so a longer tag can't
// pass as this one.
const std::string tag_folder = "v1.2/";

TEST(AssetAccepts, NamesOnBothArchitectures) {
  struct Case {
    std::string name;
    bool arm;
    bool x64;
  };
  // A name without a processor word suits both, one such word limits it to that processor, and
  // words for both rule it out everywhere. The x86 family needs care: x86_64, x86-64 and x86.64
  // mean x64, while x86 alone is refused as 32-bit. The limit on length includes the extension:
  // 161 + 4 = 165 bytes pass, 166 do not.
  const Case cases[] = {
      {"App-1.2.dmg", true, true},
      {"App-1.2.pkg", true, true},
      {"App-Universal.dmg", true, true},
      // This processor only.
      {"App-arm64.dmg", true, false},
      {"App-aarch64.dmg", true, false},
      {"App-arm-64.dmg", true, false},
      {"App_arm_64.pkg", true, false},
      {"App-M1.dmg", true, false},
      {"App-AppleSilicon.dmg", true, false},
      {"App-arm.dmg", true, false},
      {"App-x64.dmg", false, true},
      {"App-x86_64.dmg", false, true},
      {"App-x86-64.pkg", false, true},
      {"App.x86.64.dmg", false, true},
      {"App-x8664.dmg", false, true},
      {"App-amd64.dmg", false, true},
      {"App-Intel.dmg", false, true},
      {"App-64bit.dmg", false, true},
      {"App-arm64-x64.dmg", false, false},
      {"App-arm64-intel.dmg", false, false},
      // 32-bit builds and other systems.
      {"App-x86.dmg", false, false},
      {"App-i386.dmg", false, false},
      {"App-ia32.dmg", false, false},
      {"App-32bit.dmg", false, false},
      {"App-x32.dmg", false, false},
      {"App-win32.dmg", false, false},
      {"App-windows.dmg", false, false},
      {"App-win64.pkg", false, false},
      // Kinds of file: only disk images and installer packages.
      {"App.zip", false, false},
      {"App-mac.zip", false, false},
      {"App.pkg.zip", false, false},
      {"App.exe", false, false},
      {"App.tar.dmg", false, false},
      {"App.dmg.dmg", false, false},
      {"App", false, false},
      // Words that mark something else than the application.
      {"App-portable.dmg", false, false},
      {"App-Source.dmg", false, false},
      {"App-debug.pkg", false, false},
      {"App-symbols.dmg", false, false},
      {"App-checksum.dmg", false, false},
      {"App-sdk.dmg", false, false},
      {"App-updater.pkg", false, false},
      {"App-armv7.dmg", false, false},
      {"App-armhf.dmg", false, false},
      {"App-ppc.dmg", false, false},
      {"App-riscv.dmg", false, false},
      {"App-firmware.dmg", false, false},
      {"App-cli.dmg", false, false},
      {"App-lib.pkg", false, false},
      {"App-static.dmg", false, false},
      {"App-ios.dmg", false, false},
      {"App-sha256.dmg", false, false},
      {"App-client.dmg", true, true},
      // Length in bytes.
      {std::string(161, 'A') + ".dmg", true, true},
      {std::string(162, 'A') + ".dmg", false, false},
  };
  for (const auto& c : cases) {
    // Size, digest and address are valid for all rows, which leaves the name to decide.
    const Asset asset{c.name, 1024, sha256_empty, address(c.name)};
    EXPECT_EQ(release::accepts(prefix, tag_folder, "ARM64", asset), c.arm) << c.name;
    EXPECT_EQ(release::accepts(prefix, tag_folder, "x64", asset), c.x64) << c.name;
  }
}

TEST(AssetAccepts, OnlyFilesOfThisTagWithAPublishedDigest) {
  struct Case {
    std::string address;
    std::optional<std::string> digest;
    bool accepted;
  };
  // SHA-256 and SHA-512 digests count; a missing one, an MD5 one or one that is a digit short does
  // not. Tags are compared with case, so V1.2 is another tag. The last two addresses stop before
  // the file name, one of them even before the prefix ends, and must be refused without reading
  // past their end.
  const Case cases[] = {
      {address("App.dmg"), sha256_empty, true},
      {address("App.dmg"), fixtures::sha512_abc, true},
      {address("App.dmg"), std::nullopt, false},
      {address("App.dmg"), sha256_empty.substr(0, sha256_empty.size() - 1), false},
      {address("App.dmg"), "md5:d41d8cd98f00b204e9800998ecf8427e", false},
      {address("App.dmg", "v1.3"), sha256_empty, false},
      {address("App.dmg", "V1.2"), sha256_empty, false},
      {address("App.dmg", "v1.2.1"), sha256_empty, false},
      {prefix + "v1.2", sha256_empty, false},
      {"https://github.com/owner", sha256_empty, false},
  };
  for (const auto& c : cases) {
    // The name and processor are a pair the name test accepts, so the address and digest decide
    // here.
    const Asset asset{"App.dmg", 1024, c.digest, c.address};
    EXPECT_EQ(release::accepts(prefix, tag_folder, "ARM64", asset), c.accepted)
        << c.address << " " << c.digest.value_or("-");
  }
}

}  // namespace
