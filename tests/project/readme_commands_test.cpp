/*
 * Checks the two README commands from the name they are given to the JSON they return. One serves
 * catalog projects only, the other takes a public repository and stores its text under a key that
 * starts with "public:". The same repository can therefore have two rows, each with its own
 * translations. Refused names and an unusable storage must end the call before a request is sent.
 */
#include "project/readme_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "readme_fixture.h"
#include "store/translation_keys.h"

namespace {

class ReadmeCommands : public testkit::ReadmeTest {
 protected:
  std::string readme(const std::string& repo) {
    auto answer = project::readme(client, storage, endpoints(), repo);
    return answer ? json::write(*answer) : "error:" + answer.error();
  }
  std::string public_readme(const std::string& repo) {
    auto answer = project::public_readme(client, storage, endpoints(), repo);
    return answer ? json::write(*answer) : "error:" + answer.error();
  }
};

// The catalog name must match exactly here: ACME/rocket is refused although acme/Rocket is listed.
TEST_F(ReadmeCommands, RefusedNamesSendNothing) {
  EXPECT_EQ(readme("stranger/app"), "error:目录中没有该项目");
  EXPECT_EQ(readme("ACME/rocket"), "error:目录中没有该项目");
  EXPECT_EQ(public_readme("acme"), "error:请输入 GitHub 仓库地址或 作者/仓库名");
  EXPECT_EQ(public_readme("acme/.."), "error:GitHub 仓库地址无效");
  EXPECT_EQ(requests(), 0u);
}

TEST_F(ReadmeCommands, CatalogAndPublicReadmesAreKeptApart) {
  https.route(raw_readme, fakes::answer(200, "# Rocket"));
  const std::string revision = translation::revision("# Rocket", "README.md");
  // Both commands give the same revision, because it is made from the text and the path and not
  // from the key. Only the public answer names its translationKey.
  EXPECT_EQ(
      readme("acme/Rocket"),
      R"({"text":"# Rocket","path":"README.md","stale":false,"truncated":false,"revision":")" +
          revision + R"(","translations":{}})");
  EXPECT_EQ(public_readme("acme/Rocket"),
            R"({"translationKey":"public:acme/Rocket","text":"# Rocket","path":"README.md",)"
            R"("stale":false,"truncated":false,"revision":")" +
                revision + R"(","translations":{}})");
  EXPECT_EQ(
      integer("SELECT count(*) FROM readmes WHERE repo IN ('acme/Rocket','public:acme/Rocket')"),
      2);

  https.route("https://raw.githubusercontent.com/Stranger/App/HEAD/README.md",
              fakes::answer(200, "# App"));
  // A position of 0 means that the answer begins with this key, spelled as the caller wrote it.
  EXPECT_EQ(public_readme("Stranger/App").find(R"({"translationKey":"public:Stranger/App")"), 0u);
  EXPECT_EQ(integer("SELECT count(*) FROM readmes WHERE repo='public:Stranger/App'"), 1);
}

TEST_F(ReadmeCommands, PoisonedStorage) {
  storage.poison();
  EXPECT_EQ(readme("acme/Rocket"), "error:数据暂时不可用");
  EXPECT_EQ(public_readme("acme/Rocket"), "error:数据暂时不可用");
  EXPECT_EQ(requests(), 0u);
}

}  // namespace
