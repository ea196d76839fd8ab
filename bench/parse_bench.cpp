// Parsing and validating the texts the program reads at start and per details view, against a
// bare nlohmann parse of the same bytes in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "net/endpoints.h"
#include "project/release_parse.h"
#include "store/catalog.h"

namespace {

using Clock = std::chrono::steady_clock;

// The best of several rounds, in milliseconds per call.
double best_ms(const std::function<void()>& work, int calls) {
  // Starts above any real time, so the first round always replaces it.
  double best = 1e300;
  for (int round = 0; round < 7; ++round) {
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i) work();
    const std::chrono::duration<double, std::milli> spent = Clock::now() - start;
    // Each round is averaged over its calls, and the lowest average wins. With 50 calls, the seven
    // rounds run the work 350 times.
    best = std::min(best, spent.count() / calls);
  }
  return best;
}

// Times the peer first and then our reader on the same text. Both go through best_ms with the same
// number of calls, so the two figures are directly comparable.
void compare(const char* what, std::string_view text, const std::function<bool()>& ours,
             int calls) {
  // One untimed call first: a reader that refuses the text could stop early and look fast, so it
  // gets a message in place of figures. The other comparisons still run.
  if (!ours()) {
    std::printf("%s: our reader refused the text\n", what);
    return;
  }
  const double peer = best_ms(
      [&] {
        // The parsed value is destroyed inside the timed call, so freeing it counts for the peer.
        const auto parsed = nlohmann::json::parse(text);
        (void)parsed;
      },
      calls);
  const double mine = best_ms([&] { (void)ours(); }, calls);
  // The ratio is ours divided by the peer's: 2.00 means that our reader takes twice as long as the
  // bare parse.
  std::printf("%-34s %8zu bytes  ours %8.3f ms  nlohmann %8.3f ms  ratio %.2f\n", what, text.size(),
              mine, peer, mine / peer);
}

// A latest-release answer of the code host as large releases have it: 200 files for every
// system and processor, each with the uploader and the fields the code host sends, and long
// notes.
std::string large_release(const std::string& repo, const std::string& tag) {
  const char* systems[] = {"macos-arm64.dmg",  "macos-x64.dmg",         "macos-universal.dmg",
                           "mac-arm64.zip",    "darwin-x64.pkg",        "windows-x64-setup.exe",
                           "win-arm64.msi",    "linux-x86_64.AppImage", "linux-amd64.deb",
                           "linux-aarch64.rpm"};
  nlohmann::json assets = nlohmann::json::array();
  for (int i = 0; i < 200; ++i) {
    // The tens of i give the part and its last digit the system: 37 gives
    // "App-v2.4.1-part3-linux-x86_64.AppImage". Every twentieth name ends in ".sha256", the first
    // being 19, "App-v2.4.1-part1-linux-aarch64.rpm.sha256", so 10 of the 200 entries are named as
    // checksum files.
    const std::string name = "App-" + tag + "-part" + std::to_string(i / 10) + "-" +
                             systems[i % 10] + (i % 20 == 19 ? ".sha256" : "");
    // The list of pairs becomes one JSON object. Ids, sizes and counts grow with i, and the digest
    // repeats one hex digit 64 times to have the length of a real SHA-256.
    assets.push_back({
        {"url", "https://api.github.com/repos/" + repo + "/releases/assets/" + std::to_string(i)},
        {"id", 180000000 + i},
        {"node_id", "RA_kwDOH" + std::to_string(i)},
        {"name", name},
        {"label", nullptr},
        {"uploader",
         {{"login", "release-bot"},
          {"id", 41898282},
          {"avatar_url", "https://avatars.githubusercontent.com/in/15368?v=4"},
          {"type", "Bot"},
          {"site_admin", false}}},
        {"content_type", "application/octet-stream"},
        {"state", "uploaded"},
        {"size", 104857600 + i * 4096},
        {"digest", "sha256:" + std::string(64, "0123456789abcdef"[i % 16])},
        {"download_count", 1000 + i},
        {"created_at", "2025-03-01T10:00:00Z"},
        {"updated_at", "2025-03-01T10:01:00Z"},
        {"browser_download_url",
         "https://github.com/" + repo + "/releases/download/" + tag + "/" + name},
    });
  }
  std::string notes;
  // The 80 lines hold Chinese text, so the parsers also have to decode multi-byte UTF-8 and not
  // just ASCII.
  for (int i = 0; i < 80; ++i) notes += "- 修复了第 " + std::to_string(i) + " 个问题 (#1234)\n";
  return nlohmann::json{
      {"url", "https://api.github.com/repos/" + repo + "/releases/1"},
      {"html_url", "https://github.com/" + repo + "/releases/tag/" + tag},
      {"id", 1},
      {"author", {{"login", "release-bot"}, {"id", 41898282}, {"type", "Bot"}}},
      {"tag_name", tag},
      {"target_commitish", "main"},
      {"name", "App " + tag},
      {"draft", false},
      {"prerelease", false},
      {"created_at", "2025-03-01T09:00:00Z"},
      {"published_at", "2025-03-01T09:30:00Z"},
      {"assets", assets},
      {"tarball_url", "https://api.github.com/repos/" + repo + "/tarball/" + tag},
      {"zipball_url", "https://api.github.com/repos/" + repo + "/zipball/" + tag},
      {"body", notes},
  }
      .dump();
}

}  // namespace

int main() {
  const catalog::Builtin& data = catalog::builtin();
  compare(
      "main catalog: parse for macOS", data.main,
      [&] { return catalog::parse(data.main, catalog::Platform::Macos).ok(); }, 10);
  compare(
      "windows catalog: parse", data.windows,
      [&] { return catalog::parse(data.windows, catalog::Platform::Windows).ok(); }, 10);
  // Our side gets the whole set of built-in texts here, while the byte count and the peer's parse
  // cover the main catalog alone. The ratio therefore includes building the working catalog.
  compare(
      "working catalog: load and build", data.main,
      [&] { return catalog::load(data, std::nullopt).ok(); }, 5);

  const std::string repo = "owner/app";
  const std::string release = large_release(repo, "v2.4.1");
  const Endpoints endpoints;
  // The same text is read under both origins, so a difference between the two lines comes from how
  // parse_release treats the origin.
  for (const auto& [what, origin] :
       {std::pair{"release, 200 files: catalog app", release::Origin::GitHub},
        std::pair{"release, 200 files: listed project", release::Origin::Project}}) {
    compare(
        what, release,
        [&] {
          auto parsed = release::parse_release(repo, release, std::nullopt, "listed", origin,
                                               endpoints, "ARM64");
          // A release that parses but yields no assets counts as refused, so a reader that drops
          // all 200 files is never timed.
          return parsed.ok() && !parsed->assets.empty();
        },
        50);
  }
  return 0;
}
