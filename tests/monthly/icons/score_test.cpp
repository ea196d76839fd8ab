/*
 * Checks how a logo is picked from a repository's paths: a path is scored against the repository's
 * name, a tree listing becomes an ordered candidate list, README text is searched for a usable
 * link, and listing JSON is read strictly. The tests are mostly tables of inputs with expected
 * answers and use no network or shared state, so their order does not matter. Scores are compared
 * as exact numbers, so a change to the ranking has to be carried into the tables here.
 */
#include "monthly/icons/score.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using monthly::icons::candidates;
using monthly::icons::logo_path;
using monthly::icons::score;
using monthly::icons::Tree;

TEST(IconScore, ScoresPathsOfTheProject) {
  struct Case {
    std::string repo;
    std::string path;
    std::optional<int> expected;
  };
  // "/logo.png" is 9 bytes, so the folder gets 231 letters and the whole path is exactly 240
  // bytes, the longest accepted. The later case with one more "a" makes 241 and is refused.
  const std::string long_folder(240 - std::string("/logo.png").size(), 'a');
  // An empty expectation means the path is refused outright, which differs from a low score.
  // Several rows work in pairs: "logo-white.png" is refused while "rocket-logo-white.svg" scores
  // 90 because the repository is called Rocket, and "icon-beta.png" is refused while
  // "nightowl-icon-beta.png" scores 91 for NightOwl. "Logo.PNG" scores the same 91 as "logo.png",
  // so letter case does not count.
  const Case cases[] = {
      {"acme/site", "docs/brand/mark-512.png", 99},
      {"acme/site", "src-tauri/icons/icon.png", 97},
      {"acme/site", "logo.png", 91},
      {"acme/site", "Assets.xcassets/AppIcon.appiconset/icon_512x512.png", 73},
      {"acme/site", "public/favicon.ico", 39},
      {"acme/site", "favicon-32x32.png", 36},
      {"acme/site", "src-tauri/icons/128x128.png", std::nullopt},
      {"acme/site", "docs/logo-header.png", std::nullopt},
      {"acme/site", long_folder + "/logo.png", 91},
      {"acme/site", long_folder + "a/logo.png", std::nullopt},
      {"acme/site", "icons//logo.png", std::nullopt},
      {"acme/site", "./logo.png", std::nullopt},
      {"acme/site", "a/../logo.png", std::nullopt},
      {"acme/site", "logo%20dark.png", std::nullopt},
      {"acme/site", "Logo.PNG", 91},
      {"acme/site", "logo.gif", std::nullopt},
      {"acme/site", "logo", std::nullopt},
      {"acme/site", "assets/Sponsor/logo.png", std::nullopt},
      {"Acme/Rocket", "rocket.png", 91},
      {"Acme/Rocket", "rocket-logo-white.svg", 90},
      {"Acme/Rocket", "logo-white.png", std::nullopt},
      {"acme/site", "icon@2x.png", 91},
      {"acme/site", "logo-dark.png", 89},
      {"Owl/NightOwl", "nightowl-icon-beta.png", 91},
      {"Owl/NightOwl", "icon-beta.png", std::nullopt},
      {"Owl/NightOwl", "assets/apple-touch-icon.png", 71},
      {"Owl/NightOwl", "res/ic_launcher_round.webp", 71},
      {"Owl/NightOwl", "img/logo192.jpg", 90},
      {"Owl/NightOwl", "squarelogo.jpeg", 88},
      {"Owl/NightOwl", "square-big-logo.jpeg", std::nullopt},
      {"Owl/NightOwl", "logo-16.png", 86},
      {"Owl/NightOwl", "logo-light.ico", 87},
      {"Owl/NightOwl", "screens/logo.png", 91},
      {"Owl/NightOwl", "logo.bmp", std::nullopt},
      {"no-slash", "logo.png", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = score(c.repo, c.path);
    // The score is converted to a plain int first, so that a refusal and a number can be compared
    // through one optional type.
    EXPECT_EQ(got ? std::optional<int>(*got) : std::nullopt, c.expected) << c.repo << " " << c.path;
  }
}

TEST(IconScore, CandidatesAreFilesBestFirst) {
  Tree tree;
  // The modes are git's own: 100644 and 100755 are regular files and stay, while 120000 (symbolic
  // link), 040000 (folder) and 160000 (submodule) are dropped. A file also needs a known size from
  // 1 to 2,097,152 bytes, so the mark of exactly 2 MiB stays and "big/logo.png", one byte larger,
  // goes.
  tree.tree = {
      {"logo.png", "100644", 10},        {"b/logo.png", "100644", 10},
      {"a/logo.png", "100755", 10},      {"docs/brand/mark-512.png", "100644", 2'097'152},
      {"link/logo.png", "120000", 10},   {"folder/logo.png", "040000", std::nullopt},
      {"module/logo.png", "160000", 10}, {"nosize/logo.png", "100644", std::nullopt},
      {"empty/logo.png", "100644", 0},   {"big/logo.png", "100644", 2'097'153},
      {"favicon.ico", "100644", 5},      {"readme.md", "100644", 5},
  };
  // "b/logo.png" is listed before "a/logo.png" but comes out after it, so the listing's order is
  // not kept. "logo.png" comes before both, which plain alphabetical order would not give.
  const std::vector<std::string> expected = {"docs/brand/mark-512.png", "logo.png", "a/logo.png",
                                             "b/logo.png", "favicon.ico"};
  EXPECT_EQ(candidates("acme/site", tree), expected);
}

TEST(IconScore, ReadmeLogoPath) {
  const std::string raw = "https://raw.githubusercontent.com";
  const std::string web = "https://github.com";
  struct Case {
    std::string name;
    std::string readme;
    std::optional<std::string> expected;
  };
  // Addresses on the two hosts count when they start with this repository's name in the same
  // letter case, and the branch is cut off: "/Acme/Site/main/assets/icon.svg" gives
  // "assets/icon.svg". With "/Acme/Site/logo.png" the file name stands where the branch belongs,
  // so no path is left. The first acceptable link wins even if a later one would score higher, as
  // the favicon (36) does over the mark (99).
  const Case cases[] = {
      {"markdown with a title", R"(# Site ![logo](./docs/logo.png "The logo"))", "docs/logo.png"},
      {"image tag, raw address",
       R"(<img src="https://raw.githubusercontent.com/Acme/Site/main/assets/icon.svg" width=9>)",
       "assets/icon.svg"},
      {"single quotes", "<img src='assets/logo.png'>", "assets/logo.png"},
      {"blob page", "(https://github.com/Acme/Site/blob/main/img/logo.png)", "img/logo.png"},
      {"raw page", "(https://github.com/Acme/Site/raw/dev/img/logo.png)", "img/logo.png"},
      {"page of neither kind", "(https://github.com/Acme/Site/tree/main/img/logo.png)",
       std::nullopt},
      {"raw address without a branch", "(https://raw.githubusercontent.com/Acme/Site/logo.png)",
       std::nullopt},
      {"query cut", "(logo.png?raw=true)", "logo.png"},
      {"fragment cut", "(logo.png#gh-dark-mode-only)", "logo.png"},
      {"leading slash", "(/logo.png)", "logo.png"},
      {"prefix in other letter case", "(https://raw.githubusercontent.com/acme/site/main/logo.png)",
       std::nullopt},
      {"other repository", "(https://raw.githubusercontent.com/Other/Repo/main/logo.png)",
       std::nullopt},
      {"first acceptable wins", "(favicon-32x32.png) (docs/brand/mark-512.png)",
       "favicon-32x32.png"},
      {"refused then accepted", "(badge.png) ![x](logo.svg)", "logo.svg"},
      {"nothing before the first bracket counts", "logo.png and (nothing)", std::nullopt},
      {"line break ends the token", "(logo.png\nmore)", "logo.png"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(logo_path("Acme/Site", c.readme, raw, web), c.expected) << c.name;
  }
}

TEST(IconScore, ReadsTreeListings) {
  // The third entry has no "type" and a null size, and the first has a "type" that no check looks
  // at. A missing size and a null size both have to come back as an empty optional, not as 0.
  const auto tree = monthly::icons::read_tree(
      R"({"sha":"x","tree":[{"path":"a.png","mode":"100644","type":"blob","size":3},)"
      R"({"path":"src","mode":"040000","type":"tree"},{"path":"b","mode":"100644","size":null}],)"
      R"("truncated":true})");
  ASSERT_TRUE(tree) << tree.error();
  EXPECT_TRUE(tree->truncated);
  ASSERT_EQ(tree->tree.size(), 3u);
  EXPECT_EQ(tree->tree[0].size, 3u);
  EXPECT_FALSE(tree->tree[1].size);
  EXPECT_FALSE(tree->tree[2].size);

  // Each text breaks one rule: both top-level members are required, an entry needs a path and a
  // mode given as a string, a size must be a whole number that is not negative, and nothing may
  // follow the closing brace.
  const std::string refused[] = {
      R"({"tree":[]})",
      R"({"truncated":false})",
      R"({"tree":[{"mode":"100644"}],"truncated":false})",
      R"({"tree":[{"path":"a","mode":100644}],"truncated":false})",
      R"({"tree":[{"path":"a","mode":"100644","size":-1}],"truncated":false})",
      R"({"tree":[{"path":"a","mode":"100644","size":1.5}],"truncated":false})",
      R"({"tree":[{"path":"a","mode":"100644","size":"1"}],"truncated":false})",
      R"({"tree":{},"truncated":false})",
      R"({"tree":[],"truncated":"no"})",
      R"([])",
      R"({"tree":[],"truncated":false} x)",
  };
  for (const auto& text : refused) EXPECT_FALSE(monthly::icons::read_tree(text)) << text;
}

}  // namespace
