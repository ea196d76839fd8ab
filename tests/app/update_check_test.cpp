// The self-update check and the package download through the command table, against the
// loopback code host.

#include <gtest/gtest.h>

#include <string>

#include "store/lock.h"
#include "update_fixture.h"

namespace {

using apptest::UpdateTest;

// Tests drive commands through the core as text and read the resulting state back here. The helper
// takes the storage lock for the one read and returns the optional by value, so the lock is
// released before the test runs its next command.
class UpdateCheck : public UpdateTest {
 protected:
  std::optional<update::Manifest> remembered() {
    auto storage = lock_storage(core.services->storage);
    return (*storage)->installer.release;
  }
};

// The fixture's release body holds a heading, a bold word, a code span and a SHA256 section. The
// notes in the answer keep just the list item, as plain text: "- **Fixed** `crash`" becomes "•
// Fixed crash".
TEST_F(UpdateCheck, ANewerReleaseIsAnsweredAndRemembered) {
  serve_version("0.6.1");
  const json::Value status = core.run_json("check_update", "{}");
  EXPECT_EQ(status["source"], "github");
  EXPECT_EQ(status["available"], true);
  EXPECT_EQ(json::write(status["release"]),
            json::write(json::Value{{"file", "Tavelo-0.6.1-macos-arm64.dmg"},
                                    {"notes", "• Fixed crash"},
                                    {"publishedAt", "2026-12-01T08:00:00Z"},
                                    {"sha256", apptest::sha256_of(package)},
                                    {"size", package.size()},
                                    {"target", "macos-arm64"},
                                    {"version", "0.6.1"}}));
  // The object comparison above lists the members alphabetically, so it says nothing about their
  // order in the answer. The raw text has to be searched for that, and position 0 means that
  // nothing precedes the expected beginning.
  EXPECT_EQ(
      core.run("check_update", "{}")
          .find(
              R"({"source":"github","available":true,"release":{"version":"0.6.1","target":"macos-arm64","file")"),
      0u)
      << "keys in declaration order";
  ASSERT_TRUE(remembered());
  EXPECT_EQ(remembered()->version, "0.6.1");
  const auto seen = https.requests().front();
  EXPECT_EQ(seen.header("Accept"), "application/vnd.github+json");
  EXPECT_EQ(seen.header("User-Agent"), "Tavelo/0.6.0");

  // The running version is 0.6.0, as the User-Agent shows. 0.5.10 is older because the middle
  // number decides before the last one, and the equal 0.6.0 is no update either. 0.10.0 is newer
  // because 10 exceeds 6 as a number; compared as text it would sort before 0.6.0.
  serve_version("0.5.10");
  EXPECT_EQ(core.run_json("check_update", "{}")["available"], false);
  EXPECT_FALSE(remembered()) << "an older release clears the remembered one";
  serve_version("0.6.0");
  EXPECT_EQ(core.run_json("check_update", "{}")["available"], false);
  serve_version("0.10.0");
  EXPECT_EQ(core.run_json("check_update", "{}")["available"], true);
}

// Each refused case departs from an acceptable 1.0.0 release in one respect, so a wrong acceptance
// points to a single rule. Where the tag is malformed, the asset is named after the same malformed
// version, which leaves the tag as the thing to object to.
TEST_F(UpdateCheck, ReleasesThatDoNotDescribeThisMacsPackageAreRefused) {
  constexpr const char* invalid = "error: GitHub 正式版信息无效";
  const std::string digest = "sha256:" + apptest::sha256_of(package);
  const std::string file = file_for("1.0.0");
  struct Case {
    std::string label;
    std::string release;
    std::string answer;
  };
  // The upper size limit is inclusive: 268,435,456 bytes (256 × 1024 × 1024) pass in the last case
  // and one byte more is refused. The other owner's asset is spelled out by hand because asset()
  // builds addresses under the expected owner. A package for another architecture gets its own
  // message, since that release is well formed but has nothing for this machine.
  const Case cases[] = {
      {"leading zero", release("v01.0.0", {asset("01.0.0")}), invalid},
      {"capital V", release("V1.0.0", {asset("1.0.0")}), invalid},
      {"build part", release("v1.0.0+build", {asset("1.0.0+build")}), invalid},
      {"pre-release part", release("v1.0.0-beta.1", {asset("1.0.0-beta.1")}), invalid},
      {"prerelease flag", release("v1.0.0", {asset("1.0.0")}, {{"prerelease", true}}), invalid},
      {"draft", release("v1.0.0", {asset("1.0.0")}, {{"draft", true}}), invalid},
      {"another owner",
       release(
           "v1.0.0",
           {json::Value{{"name", file},
                        {"size", 4096},
                        {"digest", digest},
                        {"browser_download_url",
                         "https://github.com/someone/Tavelo/releases/download/v1.0.0/" + file}}}),
       invalid},
      {"upper-case prefix",
       release("v1.0.0", {asset("1.0.0", file, "SHA256:" + digest.substr(7), 4096)}), invalid},
      {"sha512", release("v1.0.0", {asset("1.0.0", file, "sha512:" + std::string(128, 'a'), 4096)}),
       invalid},
      {"no digest", release("v1.0.0", {asset("1.0.0", file, nullptr, 4096)}), invalid},
      {"upper-case hex",
       release("v1.0.0", {asset("1.0.0", file, "sha256:" + std::string(64, 'A'), 4096)}), invalid},
      {"too large", release("v1.0.0", {asset("1.0.0", file, digest, 268'435'457)}), invalid},
      {"too small", release("v1.0.0", {asset("1.0.0", file, digest, 1023)}), invalid},
      {"twice", release("v1.0.0", {asset("1.0.0"), asset("1.0.0")}), invalid},
      {"no date", release("v1.0.0", {asset("1.0.0")}, {{"published_at", "yesterday"}}), invalid},
      {"no assets key", release("v1.0.0", {asset("1.0.0")}, {{"assets", nullptr}}), invalid},
      {"other architecture only",
       release("v1.0.0", {asset("1.0.0", "Tavelo-1.0.0-macos-x64.dmg", digest, 4096)}),
       "error: GitHub 最新正式版暂未提供适用于这台 Mac 的安装包"},
      {"largest size", release("v1.0.0", {asset("1.0.0", file, digest, 268'435'456)}), ""},
  };
  for (const Case& c : cases) {
    serve_release(c.release);
    const std::string answer = core.run("check_update", "{}");
    // An empty expected answer marks a release that must be accepted. Then just the start of the
    // reply is compared, because the manifest follows it.
    if (c.answer.empty()) {
      EXPECT_EQ(answer.find(R"({"source":"github","available":true)"), 0u) << c.label;
    } else {
      EXPECT_EQ(answer, c.answer) << c.label;
    }
  }
}

TEST_F(UpdateCheck, TheApiAnswerAndRedirectsAreJudged) {
  https.route(latest(), fakes::answer(403, "{}"));
  EXPECT_EQ(core.run("check_update", "{}"), "error: 无法读取 GitHub 正式版（HTTP 403）");
  // The redirect leads to a perfectly valid release. If the check followed it, the answer would be
  // an available update, so both the error and the zero request count show that the API answer
  // must come from the API host itself.
  https.route(latest(), fakes::redirect(302, "https://objects.githubusercontent.com/latest"));
  https.route("https://objects.githubusercontent.com/latest",
              fakes::answer(200, release("v1.0.0", {asset("1.0.0")}), testkit::json_type));
  EXPECT_EQ(core.run("check_update", "{}"), "error: 无法读取 GitHub 正式版");
  EXPECT_EQ(requests_to("objects.githubusercontent.com", "/latest"), 0u);
  EXPECT_FALSE(remembered());
}

// This core is built without the update endpoints. The digest "x" could match no package, yet the
// download gives the same answer as the check, so the absent owner is reported before the digest
// matters.
TEST_F(UpdateCheck, WithoutTheRepositoryOwnerNothingIsSent) {
  fakes::FakeHost silent;
  apptest::Core bare{"1", silent.net_config()};
  EXPECT_EQ(bare.run("check_update", "{}"), "error: 无法读取 GitHub 正式版");
  EXPECT_EQ(bare.run("download_update", R"({"sha256":"x"})"), "error: 无法读取 GitHub 正式版");
  EXPECT_TRUE(silent.requests().empty());
}

TEST_F(UpdateCheck, ACheckWhileInstallingIsRefused) {
  serve_version("0.6.1");
  {
    // The inner scope drops the storage lock before the command runs, because the command has to
    // read the busy mark from the same storage.
    auto storage = lock_storage(core.services->storage);
    (*storage)->installer.busy = true;
  }
  EXPECT_EQ(core.run("check_update", "{}"), "error: 正在安装 Tavelo 更新，请稍候");
}

// The digest that the caller passes must equal the one in the latest release exactly. The same hex
// digits in upper case are refused, so the comparison does not fold case.
TEST_F(UpdateCheck, DownloadUpdateNeedsTheSameDigestAgain) {
  serve_version("0.6.1");
  const std::string sha = apptest::sha256_of(package);
  std::string upper = sha;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(core.run("download_update", R"({"sha256":")" + upper + R"("})"),
            "error: 版本信息已变化，请重新检查更新");
  // Release 0.6.0 carries the same package and so the same digest. The refusal here comes from the
  // version, which is no longer newer than the running one.
  serve_version("0.6.0");
  EXPECT_EQ(core.run("download_update", R"({"sha256":")" + sha + R"("})"),
            "error: 版本信息已变化，请重新检查更新");

  serve_version("0.6.1");
  serve_package("0.6.1", fakes::file(package));
  const json::Value queued = core.run_json("download_update", R"({"sha256":")" + sha + R"("})");
  EXPECT_EQ(queued["repo"], "@tavelo");
  EXPECT_EQ(queued["name"], file_for("0.6.1"));
  EXPECT_EQ(queued["status"], "queued");
  EXPECT_EQ(queued["attempt"], 0);
  EXPECT_EQ(queued["expected"], nullptr);
  // The answer above is still "queued", as the transfer goes on after the command returns. The
  // file may be read once the completion event with its digest has arrived.
  core.events->wait_for({R"("status":"complete")", R"("digest":")" + sha});
  core.settle();
  EXPECT_EQ(testkit::read_file(core.downloads / file_for("0.6.1")), package);
  const std::string id = std::to_string(queued["id"].get<std::int64_t>());
  EXPECT_EQ(core.run("pause", R"({"id":)" + id + "}"), "error: 此任务不支持暂停");
}

}  // namespace
