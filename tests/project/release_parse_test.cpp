/*
 * Feeds answers shaped like the code host's latest-release JSON to release::parse_release and
 * release::project_assets and checks the release, its file order or the error text. hosted_asset
 * and hosted_release build a complete answer, a test alters the field it is about, and parse turns
 * it into text and hands it in with an origin. The GitHub and Manifest roads take files leniently,
 * while the Project road checks the release and each file strictly. Practical answers with the
 * catalog's own file if the release lists it and otherwise follows the Project road.
 */
#include "project/release_parse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "project/release_fixtures.h"
#include "project/release_tag.h"

namespace {

using fixtures::address;
using fixtures::repo;
using fixtures::sha256_a;
using fixtures::sha256_empty;
using release::Origin;

// One element of a release's "assets" as the code host writes it.
json::Value hosted_asset(const std::string& name, const json::Value& digest = sha256_empty,
                         const std::string& tag = fixtures::tag, const json::Value& size = 1024,
                         const std::string& state = "uploaded") {
  // The address is built from `tag`, independent of the release that will hold the element.
  // Passing "v1.1" here gives a file that lies outside a "v1.2" release.
  return json::Value{
      {"url", "https://api.github.com/repos/owner/app/releases/assets/1"},
      {"id", 1},
      {"node_id", "RA_kwDOAbCdEf"},
      {"name", name},
      {"label", nullptr},
      {"uploader", {{"login", "owner"}, {"id", 7}, {"type", "User"}}},
      {"content_type", "application/octet-stream"},
      {"state", state},
      {"size", size},
      {"digest", digest},
      {"download_count", 42},
      {"created_at", "2025-03-01T10:00:00Z"},
      {"updated_at", "2025-03-01T10:01:00Z"},
      {"browser_download_url", address(name, tag)},
  };
}

// A latest-release answer of the code host.
json::Value hosted_release(const json::Value& assets, const std::string& tag = fixtures::tag) {
  // Both flags are written out as false because the project road refuses a release in which either
  // is absent.
  return json::Value{
      {"url", "https://api.github.com/repos/owner/app/releases/1"},
      {"html_url", "https://github.com/owner/app/releases/tag/" + tag},
      {"id", 1},
      {"author", {{"login", "owner"}, {"id", 7}}},
      {"node_id", "RE_kwDOAbCdEf"},
      {"tag_name", tag},
      {"target_commitish", "main"},
      {"name", "App " + tag},
      {"draft", false},
      {"prerelease", false},
      {"created_at", "2025-03-01T09:00:00Z"},
      {"published_at", "2025-03-01T09:30:00Z"},
      {"assets", assets},
      {"tarball_url", "https://api.github.com/repos/owner/app/tarball/" + tag},
      {"zipball_url", "https://api.github.com/repos/owner/app/zipball/" + tag},
      {"body", "## 更新\n- 修复崩溃"},
  };
}

Result<Release> parse(const json::Value& answer, Origin origin, const std::string& arch = "ARM64",
                      const std::optional<Asset>& catalog_asset = std::nullopt) {
  // parse_release takes the answer as text, so the JSON is written out first. Cases with malformed
  // text or a failed request call it directly instead.
  return release::parse_release(repo, json::write(answer), catalog_asset, "listed", origin,
                                Endpoints{}, arch);
}

std::vector<std::string> names(const std::vector<Asset>& assets) {
  std::vector<std::string> out;
  for (const auto& one : assets) out.push_back(one.name);
  return out;
}

// On ARM64 the lenient roads keep three of these six files and the project road keeps one. The
// null digest and the "starter" state are what tell the roads apart. The list is built at program
// start from strings of a header included above; as inline variables defined earlier, they are
// initialised first.
const json::Value typical_assets = json::Value::array({
    hosted_asset("App-1.2-x64.dmg"),
    hosted_asset("App-1.2-arm64.dmg"),
    hosted_asset("App-1.2.dmg", nullptr),
    hosted_asset("App-1.2-linux.AppImage"),
    hosted_asset("App-1.2-arm64.dmg.blockmap"),
    hosted_asset("App-1.2-mac-arm64.zip", sha256_empty, fixtures::tag, 1024, "starter"),
});

// The input order does not survive: a file that names the architecture comes before one that names
// none, and among the former the disk image precedes the archive.
TEST(ParseRelease, CatalogApplicationOfTheCodeHost) {
  auto release = parse(hosted_release(typical_assets), Origin::GitHub);
  ASSERT_TRUE(release) << release.error();
  EXPECT_EQ(release->tag, "v1.2");
  EXPECT_EQ(release->notes, "## 更新\n- 修复崩溃");
  EXPECT_EQ(release->published, "2025-03-01T09:30:00Z");
  EXPECT_EQ(release->status, "listed");
  EXPECT_FALSE(release->held);
  EXPECT_FALSE(release->fallback);
  // Neither the upload state nor a missing digest matters on this road.
  EXPECT_EQ(
      names(release->assets),
      (std::vector<std::string>{"App-1.2-arm64.dmg", "App-1.2-mac-arm64.zip", "App-1.2.dmg"}));
  EXPECT_EQ(release->assets[0],
            (Asset{"App-1.2-arm64.dmg", 1024, sha256_empty, address("App-1.2-arm64.dmg")}));
  EXPECT_EQ(release->assets[2].digest, std::nullopt);

  // On x64 the zip goes too, as its name says arm64, which leaves two files. Without a catalog
  // file the Manifest road picks files just as GitHub does.
  auto intel = parse(hosted_release(typical_assets), Origin::Manifest, "x64");
  ASSERT_TRUE(intel) << intel.error();
  EXPECT_EQ(names(intel->assets), (std::vector<std::string>{"App-1.2-x64.dmg", "App-1.2.dmg"}));
}

// A null body, an absent publication date and an empty tag all come out as empty text. An absent
// or non-text tag, by contrast, is an error in the next test.
TEST(ParseRelease, DraftsAndPrereleasesPassOnTheCatalogRoads) {
  // The release's tag is empty while its files still lie under "v1.2". All three are kept, so
  // these roads do not demand that a file's address match the tag.
  json::Value answer = hosted_release(typical_assets, "");
  answer["draft"] = true;
  answer["prerelease"] = true;
  answer["body"] = nullptr;
  answer.erase("published_at");
  for (auto origin : {Origin::GitHub, Origin::Manifest}) {
    auto release = parse(answer, origin);
    ASSERT_TRUE(release) << release.error();
    EXPECT_EQ(release->tag, "");
    EXPECT_EQ(release->notes, "");
    EXPECT_EQ(release->published, "");
    EXPECT_EQ(release->assets.size(), 3u);
  }
}

// The steps fail in a fixed order: unreadable JSON, then the tag, then the files. "[]" is valid
// JSON with neither tag nor files, and it gets the tag's message.
TEST(ParseRelease, RefusesAnswersItCannotUse) {
  json::Value no_tag = hosted_release(typical_assets);
  no_tag.erase("tag_name");
  json::Value number_tag = hosted_release(typical_assets);
  number_tag["tag_name"] = 12;
  // The second size is text. On the GitHub and Manifest roads this one element spoils the whole
  // answer, although App.dmg beside it is fine.
  json::Value string_size = hosted_release(
      json::Value::array({hosted_asset("App.dmg"),
                          hosted_asset("App-arm64.dmg", sha256_empty, fixtures::tag, "1024")}));
  json::Value no_assets = hosted_release(typical_assets);
  no_assets.erase("assets");
  json::Value object_assets = hosted_release(json::Value::object());
  struct Case {
    std::string text;
    Origin origin;
    std::string error;
  };
  // A key that appears twice makes the answer unreadable; neither value is picked.
  const Case cases[] = {
      {"<html>rate limited</html>", Origin::GitHub, "无法读取 GitHub 发布信息"},
      {"", Origin::Project, "无法读取 GitHub 发布信息"},
      {R"({"tag_name":"v1","tag_name":"v2","assets":[]})", Origin::GitHub,
       "无法读取 GitHub 发布信息"},
      {json::write(no_tag), Origin::GitHub, "未找到版本号"},
      {json::write(number_tag), Origin::Project, "未找到版本号"},
      {"[]", Origin::GitHub, "未找到版本号"},
      {json::write(string_size), Origin::GitHub, "发布文件格式无效"},
      {json::write(string_size), Origin::Manifest, "发布文件格式无效"},
      {json::write(no_assets), Origin::GitHub, "发布文件格式无效"},
      {json::write(object_assets), Origin::GitHub, "发布文件格式无效"},
      {json::write(no_assets), Origin::Project, "发布文件格式无效"},
      {json::write(object_assets), Origin::Project, "发布文件格式无效"},
  };
  for (const auto& c : cases) {
    auto release =
        release::parse_release(repo, c.text, std::nullopt, "listed", c.origin, Endpoints{}, "x64");
    ASSERT_FALSE(release) << c.text;
    EXPECT_EQ(release.error(), c.error) << c.text;
  }
  // The project road only skips the asset it cannot read.
  auto project = parse(string_size, Origin::Project);
  ASSERT_TRUE(project) << project.error();
  EXPECT_EQ(names(project->assets), std::vector<std::string>{"App.dmg"});
}

// The second argument can also be a failed request. Its message must come back word for word on
// each of the four origins, not be replaced by the one for unreadable JSON.
TEST(ParseRelease, RequestErrorPassesUnchanged) {
  for (auto origin : {Origin::GitHub, Origin::Manifest, Origin::Practical, Origin::Project}) {
    auto release =
        release::parse_release(repo, Result<std::string>(fail("接口访问受限，请稍后重试")),
                               std::nullopt, "listed", origin, Endpoints{}, "ARM64");
    ASSERT_FALSE(release);
    EXPECT_EQ(release.error(), "接口访问受限，请稍后重试");
  }
}

// The limit counts characters, not bytes: 12000 emoji of four bytes each are 48000 bytes and are
// kept whole.
TEST(ParseRelease, NotesKeepTheFirst12000Characters) {
  struct Case {
    std::string body;
    std::string notes;
  };
  std::string four_byte;
  for (int i = 0; i < 12000; ++i) four_byte += "😀";
  // The last row mixes widths: "版" and 11999 letters make 12000 characters in 12002 bytes, so
  // exactly the final "本" is cut and no character is split.
  const Case cases[] = {
      {std::string(12001, 'a'), std::string(12000, 'a')},
      {std::string(12000, 'a'), std::string(12000, 'a')},
      {four_byte, four_byte},
      {four_byte + "😀", four_byte},
      {"版" + std::string(11999, 'a') + "本", "版" + std::string(11999, 'a')},
  };
  for (const auto& c : cases) {
    json::Value answer = hosted_release(typical_assets);
    answer["body"] = c.body;
    auto release = parse(answer, Origin::GitHub);
    ASSERT_TRUE(release) << release.error();
    EXPECT_EQ(release->notes, c.notes) << c.body.size();
  }
}

// The element for App-1.2.dmg has a null digest, so it takes sha256_a from the catalog file of the
// same name, size and address. The arm64 image has a digest of its own and keeps it.
TEST(ParseRelease, ManifestLendsTheCatalogDigest) {
  const Asset catalog{"App-1.2.dmg", 1024, sha256_a, address("App-1.2.dmg")};
  auto release = parse(hosted_release(typical_assets), Origin::Manifest, "ARM64", catalog);
  ASSERT_TRUE(release) << release.error();
  ASSERT_EQ(release->assets.size(), 3u);
  EXPECT_EQ(release->assets[2], catalog);
  EXPECT_EQ(release->assets[0].digest, sha256_empty);
}

TEST(ParseRelease, PracticalTakesTheCatalogFileWhenTheReleaseListsIt) {
  // The catalog's own record of the file wins over the element's.
  const Asset catalog{"App-1.2-arm64.dmg", 4096, sha256_a, address("App-1.2-arm64.dmg")};
  // The catalog says 4096 bytes and sha256_a where the element says 1024 and sha256_empty, so the
  // comparison shows whose record is returned. It is returned alone, while tag and notes still
  // come from the release.
  auto listed = parse(hosted_release(typical_assets), Origin::Practical, "ARM64", catalog);
  ASSERT_TRUE(listed) << listed.error();
  EXPECT_EQ(listed->assets, std::vector<Asset>{catalog});
  EXPECT_EQ(listed->tag, "v1.2");

  // Elsewhere, and without a catalog file, the project road decides.
  const Asset elsewhere{"App.dmg", 1024, sha256_a, address("App.dmg", "v1.1")};
  // The first catalog file lies under "v1.1", an address this release does not list; the second
  // pass has no catalog file at all. Both must behave alike.
  for (const auto& catalog_asset : {std::optional<Asset>(elsewhere), std::optional<Asset>()}) {
    auto release = parse(hosted_release(typical_assets), Origin::Practical, "ARM64", catalog_asset);
    ASSERT_TRUE(release) << release.error();
    // The project road leaves one file: App-1.2.dmg has no digest and the zip is not in the state
    // "uploaded".
    EXPECT_EQ(names(release->assets), std::vector<std::string>{"App-1.2-arm64.dmg"});
    // The lenient roads let a prerelease pass, so this refusal confirms that the project road was
    // taken.
    json::Value prerelease = hosted_release(typical_assets);
    prerelease["prerelease"] = true;
    auto refused = parse(prerelease, Origin::Practical, "ARM64", catalog_asset);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "未找到公开的正式版本");
  }
}

// Each flag has to be the JSON value false itself: absent, null, 0 and the text "false" are all
// refused. The tag must not be empty, start with a dot or contain "..", which is stricter than
// safe_tag alone.
TEST(ProjectAssets, OnlyPublishedFinalReleasesWithASafeTag) {
  struct Case {
    std::string tag;
    json::Value draft;
    json::Value prerelease;
    bool listed;
  };
  // Marks a flag to be left out of the answer. Null cannot serve as the marker because it is a
  // case of its own.
  const json::Value missing = json::Value::value_t::discarded;
  const Case cases[] = {
      {"v1.2", false, false, true},    {"v1.2.0+build_7-rc", false, false, true},
      {"1.2", false, false, true},     {"v1.2", true, false, false},
      {"v1.2", false, true, false},    {"v1.2", missing, false, false},
      {"v1.2", false, missing, false}, {"v1.2", false, nullptr, false},
      {"v1.2", "false", false, false}, {"v1.2", false, 0, false},
      {"", false, false, false},       {".v1", false, false, false},
      {"v1..2", false, false, false},  {"v1/2", false, false, false},
      {"vé1", false, false, false},    {"v 1", false, false, false},
  };
  for (const auto& c : cases) {
    // The file's address uses the same tag as the release, so a refusal comes from the tag or the
    // flags and not from a file that does not belong.
    json::Value answer =
        hosted_release(json::Value::array({hosted_asset("App.dmg", sha256_empty, c.tag)}), c.tag);
    answer.erase("draft");
    answer.erase("prerelease");
    if (!c.draft.is_discarded()) answer["draft"] = c.draft;
    if (!c.prerelease.is_discarded()) answer["prerelease"] = c.prerelease;
    auto assets = release::project_assets(repo, c.tag, answer, Endpoints{}, "ARM64");
    ASSERT_EQ(assets.ok(), c.listed) << c.tag << " " << c.draft << " " << c.prerelease;
    if (assets) {
      EXPECT_EQ(names(*assets), std::vector<std::string>{"App.dmg"}) << c.tag;
    } else {
      EXPECT_EQ(assets.error(), "未找到公开的正式版本") << c.tag;
    }
    // The whole parser must reach the same verdict, so the project road cannot get round the
    // checks of project_assets.
    auto parsed = parse(answer, Origin::Project);
    EXPECT_EQ(parsed.ok(), c.listed) << c.tag;
  }
}

// Three files remain for each architecture: the image that names it, the plain image, then the
// package. The others drop out without an error, for instance for a missing digest, an unfinished
// upload, an address under "v1.1", a name with both architectures, a negative size or an element
// that is no object.
TEST(ProjectAssets, KeepsUploadedAcceptedFilesBestFirst) {
  const json::Value assets = json::Value::array({
      hosted_asset("App-1.2.pkg"),
      hosted_asset("App-1.2.dmg"),
      hosted_asset("App-1.2-arm64.dmg"),
      hosted_asset("App-1.2-x64.dmg"),
      hosted_asset("App-1.2-nodigest.dmg", nullptr),
      hosted_asset("App-1.2-starter.dmg", sha256_empty, fixtures::tag, 1024, "starter"),
      hosted_asset("App-1.2-old.dmg", sha256_empty, "v1.1"),
      hosted_asset("App-1.2-mac.zip"),
      hosted_asset("App-1.2-portable.dmg"),
      hosted_asset("App-1.2-arm64-x64.dmg"),
      hosted_asset("App-1.2-sized.dmg", sha256_empty, fixtures::tag, -1),
      json::Value::array({"App-1.2-array.dmg", 1024, sha256_empty, address("App-1.2-array.dmg")}),
      "App-1.2-text.dmg",
  });
  struct Case {
    std::string arch;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"ARM64", {"App-1.2-arm64.dmg", "App-1.2.dmg", "App-1.2.pkg"}},
      {"x64", {"App-1.2-x64.dmg", "App-1.2.dmg", "App-1.2.pkg"}},
  };
  for (const auto& c : cases) {
    auto chosen =
        release::project_assets(repo, fixtures::tag, hosted_release(assets), Endpoints{}, c.arch);
    ASSERT_TRUE(chosen) << chosen.error();
    EXPECT_EQ(names(*chosen), c.names) << c.arch;
    // Whole files are compared here, not just names, so parse_release must pass on the same sizes,
    // digests, addresses and order.
    auto parsed = parse(hosted_release(assets), Origin::Project, c.arch);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->assets, *chosen) << c.arch;
  }
  // A file of another repository's downloads passes acceptance but not the score.
  const json::Value foreign = json::Value::array({[] {
    // hosted_asset writes its addresses under "owner/app", so the foreign one is put in
    // afterwards.
    json::Value one = hosted_asset("App.dmg");
    one["browser_download_url"] = "https://github.com/other/app/releases/download/v1.2/App.dmg";
    return one;
  }()});
  auto none =
      release::project_assets(repo, fixtures::tag, hosted_release(foreign), Endpoints{}, "ARM64");
  // A release that passes but has no usable file is a success with an empty list. The error is
  // kept for releases that are refused as a whole.
  ASSERT_TRUE(none) << none.error();
  EXPECT_TRUE(none->empty());
}

// safe_tag judges single characters only: ASCII letters, digits and the marks ".", "-", "+" and
// "_". An empty tag and ".." therefore pass here, and the project road refuses such tags by checks
// of its own.
TEST(SafeTag, LettersDigitsAndFewMarks) {
  struct Case {
    std::string tag;
    bool safe;
  };
  const Case cases[] = {
      {"v1.2.3", true}, {"1.0.0-rc.1+build_5", true},
      {"", true},       {"..", true},
      {"v1/2", false},  {"v1 2", false},
      {"v1~2", false},  {"版本1", false},
      {"v1\n", false},  {"v1%2e", false},
  };
  for (const auto& c : cases) EXPECT_EQ(release::safe_tag(c.tag), c.safe) << c.tag;
}

}  // namespace
