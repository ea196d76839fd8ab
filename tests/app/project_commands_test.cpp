// The commands that read the catalog service and the code host, reached through the command
// table against the loopback fakes.

#include <gtest/gtest.h>

#include <string>

#include "app/dispatch.h"
#include "fakes/answers.h"
#include "fakes/fake_host.h"
#include "fixture.h"
#include "project/resolve_fixture.h"
#include "store/fixtures/catalog_apps.h"
#include "store/lock.h"

namespace {

Endpoints endpoints() {
  Endpoints values;
  values.catalog_repository = "tavelo-service/catalog";
  return values;
}

// Members are built in the order they are declared, so https has to stand before core, whose
// constructor takes https.net_config(). They are destroyed in reverse, which keeps the fake host
// alive for as long as the core may still talk to it.
class ProjectCommands : public ::testing::Test {
 protected:
  fakes::FakeHost https;
  apptest::Core core{"1", https.net_config(), endpoints()};

  std::string run(std::string_view name, const std::string& args) { return core.run(name, args); }
  json::Value run_json(std::string_view name, const std::string& args) {
    return core.run_json(name, args);
  }

  // The whole target is compared, query included: the search route below is registered without a
  // query, yet its request counts only as "/search/repositories?q=a+b&per_page=8".
  std::size_t requests_for(const std::string& target) const {
    std::size_t count = 0;
    for (const auto& seen : https.requests()) count += seen.target == target ? 1 : 0;
    return count;
  }

  // The lock lasts only for this call, so the next command can take the approvals again. A lock
  // that cannot be taken counts as 0.
  std::size_t approvals() {
    auto held = lock_storage(core.services->approved);
    return held ? (*held)->size() : 0;
  }

  void serve_release(const std::string& repo, const std::string& file) {
    https.route(
        "https://api.github.com/repos/" + repo + "/releases/latest",
        fakes::answer(
            200, testkit::hosted_release(repo, "v2.0", {testkit::hosted_asset(repo, "v2.0", file)}),
            testkit::json_type));
  }
};

TEST_F(ProjectCommands, SyncCatalogStoresTheNewCatalogAndForgetsConfirmations) {
  serve_release("acme/Rocket", "Rocket.dmg");
  // Reading a release records an approval. The count of 1 is needed first, or the 0 after the sync
  // would prove nothing.
  ASSERT_EQ(run_json("release", R"({"repo":"acme/Rocket"})")["tag"], "v2.0");
  ASSERT_EQ(approvals(), 1u);

  // The built-in test catalog holds acme/Rocket alone, so acme/Comet in an answer can come only
  // from this fetched text.
  const std::string newer =
      fixtures::catalog_text({fixtures::app("acme", "Rocket"), fixtures::app("acme", "Comet")},
                             "2026-01-01T00:00:00.000Z");
  https.route(
      "https://raw.githubusercontent.com/tavelo-service/catalog/main/apps/web/data/catalog.json",
      fakes::answer(200, newer));
  const auto catalog = run_json("sync_catalog", "{}");
  EXPECT_EQ(catalog["generatedAt"], "2026-01-01T00:00:00.000Z");
  ASSERT_EQ(catalog["apps"].size(), 2u);
  EXPECT_EQ(catalog["apps"][1]["fullName"], "acme/Comet");
  EXPECT_EQ(approvals(), 0u);
  // Startup reads the catalog back through the shared state, which shows that the sync kept it and
  // did not merely return it.
  EXPECT_EQ(run_json("startup", "{}")["catalog"], catalog);
}

TEST_F(ProjectCommands, RepositorySearchAndFacts) {
  const std::string item =
      R"({"full_name":"some/tool","description":null,"language":"C","stargazers_count":5,)"
      R"("topics":["cli"],"pushed_at":"2025-01-01T00:00:00Z","archived":false,"forks_count":2,)"
      R"("license":{"spdx_id":"MIT","name":"MIT License"}})";
  https.route(
      "https://api.github.com/search/repositories",
      fakes::answer(200, R"({"total_count":1,"items":[)" + item + "]}", testkit::json_type));
  https.route("https://api.github.com/repos/some/tool",
              fakes::answer(200, item, testkit::json_type));

  // The query loses its outer spaces and its inner one becomes a plus: " a b " is sent as q=a+b.
  // The answers are compared as text, so the order of the keys counts too.
  EXPECT_EQ(run("find_repositories", R"({"query":" a b "})"),
            R"([{"full_name":"some/tool","description":null,"language":"C","stargazers_count":5,)"
            R"("topics":["cli"],"pushed_at":"2025-01-01T00:00:00Z","archived":false}])");
  EXPECT_EQ(requests_for("/search/repositories?q=a+b&per_page=8"), 1u);
  EXPECT_EQ(run("public_repository", R"({"repo":"some/tool"})"),
            R"({"full_name":"some/tool","description":null,"language":"C","stargazers_count":5,)"
            R"("topics":["cli"],"pushed_at":"2025-01-01T00:00:00Z","archived":false,)"
            R"("forks_count":2,"license":{"spdx_id":"MIT"}})");
  EXPECT_EQ(run("public_repository", R"({"repo":7})"),
            "error: invalid args `repo` for command `public_repository`: invalid type: integer, "
            "expected a string");
}

TEST_F(ProjectCommands, ReadmesOfCatalogProjectsAndPublicRepositories) {
  // One route serves both commands. They differ in the answer: only public_readme adds a
  // translationKey, made of "public:" and the repository, and only readme insists that the project
  // is in the catalog.
  https.route("https://raw.githubusercontent.com/acme/Rocket/HEAD/README.md",
              fakes::answer(200, "# Rocket"));
  const auto listed = run_json("readme", R"({"repo":"acme/Rocket"})");
  EXPECT_EQ(listed["text"], "# Rocket");
  EXPECT_FALSE(listed.contains("translationKey"));
  const auto public_one = run_json("public_readme", R"({"repo":"acme/Rocket"})");
  EXPECT_EQ(public_one["translationKey"], "public:acme/Rocket");
  EXPECT_EQ(public_one["text"], "# Rocket");
  EXPECT_EQ(run("readme", R"({"repo":"some/one"})"), "error: 目录中没有该项目");
}

TEST_F(ProjectCommands, ReleasesOfCatalogAppsAndOfOtherRepositories) {
  serve_release("acme/Rocket", "Rocket.dmg");
  // No route answers for a catalog service in this test, so the release comes back with the status
  // "unknown" and is not held.
  const auto view = run_json("release", R"({"repo":"acme/Rocket"})");
  EXPECT_EQ(view["tag"], "v2.0");
  EXPECT_EQ(view["held"], false);
  EXPECT_EQ(view["status"], "unknown");
  ASSERT_EQ(view["assets"].size(), 1u);
  EXPECT_EQ(view["assets"][0]["name"], "Rocket.dmg");

  serve_release("some/tool", "Tool.dmg");
  // The two commands shape their answers differently: "tag" for a catalog app, "tag_name" and a
  // "document" for an outside repository. Both record an approval, hence 2 after one call of each.
  const auto outside = run_json("public_release", R"({"repo":"some/tool"})");
  EXPECT_EQ(outside["tag_name"], "v2.0");
  ASSERT_EQ(outside["assets"].size(), 1u);
  EXPECT_EQ(outside["document"]["translationKey"], "public-release:some/tool");
  EXPECT_EQ(approvals(), 2u);

  // A 404 for the latest release means there is none, and the answer is null rather than an error.
  // A repository that is in the catalog is turned away from public_release.
  https.route("https://api.github.com/repos/never/released/releases/latest",
              fakes::answer(404, R"({"message":"Not Found"})", testkit::json_type));
  EXPECT_EQ(run("public_release", R"({"repo":"never/released"})"), "null");
  EXPECT_EQ(run("public_release", R"({"repo":"acme/Rocket"})"),
            "error: 该项目已收录，请从应用目录打开详情");
}

}  // namespace
