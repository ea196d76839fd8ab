// The download commands and the download-folder command, reached through the command table,
// with transfers from the loopback code host.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/dispatch.h"
#include "download/hasher.h"
#include "fakes/answers.h"
#include "fakes/fake_host.h"
#include "fixture.h"
#include "project/resolve_fixture.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// The host is declared before the core because the core's network settings come from it. Members
// are destroyed in reverse order, so the core goes first and the host outlives it.
class DownloadCommands : public ::testing::Test {
 protected:
  fakes::FakeHost https;
  apptest::Core core{"1", https.net_config()};
  std::string bytes = std::string(70000, 'x') + "end";

  void TearDown() override { core.settle(); }

  std::string run(std::string_view name, const std::string& args) { return core.run(name, args); }
  json::Value run_json(std::string_view name, const std::string& args) {
    return core.run_json(name, args);
  }

  static std::string latest(const std::string& repo) {
    return "https://api.github.com/repos/" + repo + "/releases/latest";
  }

  // The latest release of repo lists `file` with the test's bytes; `served` says whether the
  // file itself is there.
  void serve(const std::string& repo, const std::string& file, bool served = true) {
    // The listed digest and size are computed from the same bytes the host serves, so a complete
    // transfer matches its release entry. With served false the release still lists the file but
    // its address answers 404, which gives a download that is queued and then fails.
    download::Hasher hasher = download::Hasher::sha256();
    hasher.update(bytes);
    const auto asset = testkit::hosted_asset(repo, "v2.0", file, "sha256:" + hasher.hex(),
                                             static_cast<std::uint64_t>(bytes.size()));
    https.route(latest(repo), fakes::answer(200, testkit::hosted_release(repo, "v2.0", {asset}),
                                            testkit::json_type));
    https.route(testkit::download_address(repo, "v2.0", file),
                served ? fakes::file(bytes) : fakes::answer(404, "Not Found"));
  }

  std::size_t requests_for(const std::string& address) const {
    // Position 8 is the first character after the https scheme and its slashes, so the next slash
    // starts the path: for acme/Rocket the target is /repos/acme/Rocket/releases/latest. The
    // address must have a path, or substr throws. The host name plays no part in the count.
    const std::string target = address.substr(address.find('/', 8));
    std::size_t count = 0;
    for (const auto& seen : https.requests()) count += seen.target == target ? 1 : 0;
    return count;
  }
};

TEST_F(DownloadCommands, ADownloadIsPublishedRevealedAndRemoved) {
  serve("acme/Rocket", "Rocket.dmg");
  // The release has to be looked up first; without that, download is refused.
  ASSERT_EQ(run_json("release", R"({"repo":"acme/Rocket"})")["tag"], "v2.0");
  const auto queued = run_json("download", R"({"repo":"acme/Rocket","name":"Rocket.dmg"})");
  EXPECT_EQ(queued["status"], "queued");
  EXPECT_EQ(queued["attempt"], 1);
  EXPECT_EQ(queued["mirror"], false);
  EXPECT_EQ(queued["tag"], "v2.0");
  ASSERT_EQ(queued.size(), 13u);
  const auto id = queued["id"].get<std::int64_t>();

  const auto complete = json::parse(core.events->wait_for({R"("status":"complete")"}));
  ASSERT_TRUE(complete.ok());
  EXPECT_EQ((*complete)["id"], id);
  EXPECT_EQ(testkit::read_file(core.downloads / "Rocket.dmg"), bytes);
  core.settle();

  const std::string by_id = R"({"id":)" + std::to_string(id) + "}";
  EXPECT_EQ(run("reveal", by_id), "null");
  EXPECT_NE(testkit::read_file(core.opened_log).find((core.downloads / "Rocket.dmg").string()),
            std::string::npos);
  // Pause and cancel differ on a finished transfer: pause is an error, while cancel is answered
  // like a success.
  EXPECT_EQ(run("pause", by_id), "error: 下载任务已结束");
  EXPECT_EQ(run("cancel", by_id), "null");
  EXPECT_EQ(run("remove_transfer", by_id), "null");
  EXPECT_EQ(run("remove_transfer", by_id), "error: 未找到下载记录");
  EXPECT_EQ(run_json("startup", "{}")["history"], json::Value::array());
  // Removal drops the record from the history and leaves the downloaded file in place.
  EXPECT_EQ(testkit::read_file(core.downloads / "Rocket.dmg"), bytes);

  // Without an id the download folder itself is opened, created first when it is gone.
  fs::remove_all(core.downloads);
  EXPECT_EQ(run("reveal", R"({"id":null})"), "null");
  EXPECT_TRUE(fs::is_directory(core.downloads));
  EXPECT_TRUE(testkit::read_file(core.opened_log).ends_with(core.downloads.string() + "\n"));
}

TEST_F(DownloadCommands, ARunningDownloadIsPausedAndThePausedOneCancelled) {
  serve("acme/Rocket", "Rocket.dmg");
  // This replaces the route that serve has just set, so it must come after it. A host that stays
  // silent keeps the transfer in the downloading state until it is paused.
  https.route(testkit::download_address("acme/Rocket", "v2.0", "Rocket.dmg"), https.silent());
  ASSERT_EQ(run_json("release", R"({"repo":"acme/Rocket"})")["tag"], "v2.0");
  const auto queued = run_json("download", R"({"repo":"acme/Rocket","name":"Rocket.dmg"})");
  const std::string id = std::to_string(queued["id"].get<std::int64_t>());
  // The opening brace and the trailing comma make the id match whole, so id 1 is not found in a
  // record whose id is 12.
  const std::string record = R"({"id":)" + id + ",";
  core.events->wait_for({record, R"("status":"downloading")"});

  EXPECT_EQ(run("pause", R"({"id":)" + id + "}"), "null");
  core.events->wait_for({record, R"("status":"paused")"});
  core.settle();
  // Counted after settle, so that no late event of the pause is mixed in; the cancel then has to
  // add exactly one.
  const auto before = core.events->sent().size();
  EXPECT_EQ(run("cancel", R"({"id":)" + id + "}"), "null");
  const auto sent = core.events->sent();
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_NE(sent.back().find(R"("status":"cancelled","message":"已取消")"), std::string::npos);
  EXPECT_EQ(run_json("startup", "{}")["history"][0]["status"], "cancelled");
}

TEST_F(DownloadCommands, ADownloadNeedsAConfirmedReleaseAndAKnownSource) {
  EXPECT_EQ(run("download", R"({"repo":"acme/Rocket","name":"Rocket.dmg"})"),
            "error: 请重新打开软件详情，确认最新版本后再试");
  serve("acme/Rocket", "Rocket.dmg");
  ASSERT_EQ(run_json("release", R"({"repo":"acme/Rocket"})")["tag"], "v2.0");
  // At exactly 900 s the confirmation no longer counts, and the same message comes back as with no
  // lookup at all. The bad source word further down is refused in decoding, before that question
  // arises.
  core.clock->advance(std::chrono::seconds(900));
  EXPECT_EQ(run("download", R"({"repo":"acme/Rocket","name":"Rocket.dmg"})"),
            "error: 请重新打开软件详情，确认最新版本后再试");
  EXPECT_TRUE(run("download", R"({"repo":"acme/Rocket","name":"Rocket.dmg","source":"Mirror"})")
                  .starts_with("error: invalid args `source` for command `download`: "));
  EXPECT_TRUE(core.events->sent().empty());
}

TEST_F(DownloadCommands, ResumeConfirmsTheReleaseAgainWithinTheReuseWindow) {
  const struct {
    std::string repo, file, lookup;
  } cases[] = {
      {"acme/Rocket", "Rocket.dmg", "release"},
      {"some/tool", "Tool.dmg", "public_release"},
  };
  for (const auto& c : cases) {
    // The file itself answers 404, so the attempts end as failed and can be resumed again.
    serve(c.repo, c.file, false);
    // A refusal would start with the word error, so an opening brace means a record came back.
    ASSERT_TRUE(run(c.lookup, R"({"repo":")" + c.repo + R"("})").starts_with("{")) << c.repo;
    const auto queued =
        run_json("download", R"({"repo":")" + c.repo + R"(","name":")" + c.file + R"("})");
    const std::string id = std::to_string(queued["id"].get<std::int64_t>());
    const std::string record = R"({"id":)" + id + ",";
    // The closing brace ends the number, so attempt 1 does not match attempt 10.
    core.events->wait_for({record, R"("status":"failed")", R"("attempt":1})"});
    core.settle();

    // Each resume confirms the release again; within 300 s that needs no further request.
    for (const int attempt : {2, 3}) {
      const auto resumed = run_json("resume_download", R"({"id":)" + id + R"(,"source":"github"})");
      EXPECT_EQ(resumed["status"], "queued") << c.repo;
      EXPECT_EQ(resumed["attempt"], attempt) << c.repo;
      core.events->wait_for(
          {record, R"("status":"failed")", R"("attempt":)" + std::to_string(attempt) + "}"});
      core.settle();
    }
    // The clock is not advanced, so the one lookup made before the download serves both resumes: 1
    // request for 3 attempts.
    EXPECT_EQ(requests_for(latest(c.repo)), 1u) << c.repo;
    EXPECT_EQ(run("cancel", R"({"id":)" + id + "}"), "null");
    EXPECT_EQ(run("remove_transfer", R"({"id":)" + id + "}"), "null");
  }
}

TEST_F(DownloadCommands, AfterTheReuseWindowResumeAsksForTheReleaseAgain) {
  // The answer column holds the end of the reply: a resumed record ends with its attempt number,
  // while a refusal is compared by its message.
  const struct {
    std::string repo, file, lookup;
    bool still_released;
    std::string answer;
  } cases[] = {
      {"acme/Rocket", "Rocket.dmg", "release", true, R"("attempt":2})"},
      {"some/tool", "Tool.dmg", "public_release", false, "error: 未找到原任务的正式发行版"},
  };
  for (const auto& c : cases) {
    serve(c.repo, c.file, false);
    ASSERT_TRUE(run(c.lookup, R"({"repo":")" + c.repo + R"("})").starts_with("{")) << c.repo;
    const auto queued =
        run_json("download", R"({"repo":")" + c.repo + R"(","name":")" + c.file + R"("})");
    const std::string id = std::to_string(queued["id"].get<std::int64_t>());
    core.events->wait_for({R"({"id":)" + id + ",", R"("status":"failed")"});
    core.settle();

    // 300 s is already outside the window, so the resume sends a second request.
    core.clock->advance(std::chrono::seconds(300));
    if (!c.still_released) {
      // In the second case the release disappears in between. The request is made all the same,
      // and its 404 becomes the refusal.
      https.route(latest(c.repo),
                  fakes::answer(404, R"({"message":"Not Found"})", testkit::json_type));
    }
    const std::string answer = run("resume_download", R"({"id":)" + id + "}");
    EXPECT_TRUE(answer.ends_with(c.answer)) << c.repo << ": " << answer;
    EXPECT_EQ(requests_for(latest(c.repo)), 2u) << c.repo;
    // A refused resume starts no new attempt, so there is no event to wait for.
    if (c.still_released) {
      core.events->wait_for({R"({"id":)" + id + ",", R"("status":"failed")", R"("attempt":2})"});
    }
    core.settle();
  }
}

TEST_F(DownloadCommands, TheDownloadFolderIsPickedOrReset) {
  EXPECT_EQ(run("change_download_directory", R"({"reset":false})"), "null");
  const fs::path elsewhere = core.folder / "Elsewhere";
  fs::create_directories(elsewhere);
  // The picker keeps giving this folder, so the last call with reset false returns it again
  // without a new answer being set. The call above, made before an answer was set, gave null and
  // changed no folder.
  core.picker->answer(elsewhere);
  EXPECT_EQ(run("change_download_directory", R"({"reset":false})"),
            json::write(json::Value(elsewhere.string())));
  EXPECT_EQ(run_json("startup", "{}")["machine"]["directory"], elsewhere.string());
  EXPECT_EQ(run("change_download_directory", R"({"reset":false})"),
            json::write(json::Value(elsewhere.string())));

  const auto shown = core.picker->shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].title, "选择下载文件夹");
  EXPECT_EQ(shown[0].start, std::nullopt);  // the default folder does not exist yet
  // The second call made Elsewhere the download folder, so the third picker starts there.
  EXPECT_EQ(shown[2].start, elsewhere);

  EXPECT_EQ(run("change_download_directory", R"({"reset":true})"),
            json::write(json::Value(core.downloads.string())));
  EXPECT_TRUE(fs::is_directory(core.downloads));
  EXPECT_EQ(run_json("startup", "{}")["machine"]["directory"], core.downloads.string());
  // Still three: a reset goes back to the default folder, which exists afterwards, without showing
  // the picker.
  EXPECT_EQ(core.picker->shown().size(), 3u);
}

}  // namespace
