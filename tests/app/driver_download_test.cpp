// The download road through the headless driver: the release is confirmed, the file comes
// from the loopback code host, the events reach the driver's events file and the published
// file lies in the download folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "download/hasher.h"
#include "driver_support.h"
#include "fakes/answers.h"
#include "fakes/fake_host.h"
#include "json/strict.h"
#include "project/resolve_fixture.h"
#include "store/fixtures/library.h"
#include "support/files.h"
#include "support/network_config.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using apptest::Driver;
using apptest::lines;

// Runs one download from release to published file. The command itself only answers "queued"; the
// outcome is seen in the events file and in the download folder.
TEST(DriverDownload, ReleaseThenDownloadPublishesTheFileAndWritesTheEvents) {
  testkit::TempDir folder;
  fakes::FakeHost https;
  const std::string repo = "acme/Rocket";
  // The payload is 300004 bytes long, and its different ending makes a file that was cut short or
  // put together wrongly fail the final comparison.
  const std::string bytes = std::string(300000, 'r') + "tail";
  download::Hasher hasher = download::Hasher::sha256();
  hasher.update(bytes);
  const std::string digest = hasher.hex();
  // The release carries the digest with a "sha256:" prefix, while the completion event is compared
  // with the bare hex form. Digest and size are both taken from the bytes really served.
  const auto asset = testkit::hosted_asset(repo, "v3", "Rocket.dmg", "sha256:" + digest,
                                           static_cast<std::uint64_t>(bytes.size()));
  https.route("https://api.github.com/repos/acme/Rocket/releases/latest",
              fakes::answer(200, testkit::hosted_release(repo, "v3", {asset}), testkit::json_type));
  // The address is built from the same repository, tag and file name as the asset, so the two must
  // be changed together.
  https.route(testkit::download_address(repo, "v3", "Rocket.dmg"), fakes::file(bytes));

  const json::Value builtin = apptest::write_builtin(folder.path());
  const fs::path downloads = folder / "Downloads" / "Tavelo";
  const fs::path picked = folder / "Picked";
  // Only the picked folder is created here. The download folder does not exist yet when the driver
  // starts.
  fs::create_directories(picked);
  // The "events" member names the file that is polled below, and "picked" is the folder that
  // change_download_directory answers with.
  const json::Value config{
      {"data", (folder / "data").string()},
      {"downloads", downloads.string()},
      {"builtin", builtin},
      {"network", testkit::network_config(https.net_config())},
      {"mac", apptest::apple_silicon(folder, json::Value::array({"/bin/true"}))},
      {"events", (folder / "events").string()},
      {"picked", picked.string()},
  };
  testkit::write_file(folder / "config.json", json::write(config));

  Driver driver(folder / "config.json", folder / "output");
  ASSERT_TRUE(driver.started());
  driver.send(R"({"cmd":"release","args":{"repo":"acme/Rocket"}})");
  driver.send(
      R"({"cmd":"download","args":{"repo":"acme/Rocket","name":"Rocket.dmg","source":"github"}})");
  // Waiting here keeps the folder change and the end of input from overtaking the download. On a
  // time-out the events written so far are printed.
  ASSERT_TRUE(apptest::wait_for_text(folder / "events", R"("status":"complete")"))
      << testkit::read_file(folder / "events");
  driver.send(R"({"cmd":"change_download_directory","args":{"reset":false}})");
  const auto [status, answers] = driver.finish();
  EXPECT_EQ(status, 0);

  ASSERT_EQ(answers.size(), 3u) << testkit::read_file(folder / "output");
  const auto release = json::parse(answers[0]);
  ASSERT_TRUE(release.ok()) << answers[0];
  EXPECT_EQ((*release)["ok"]["tag"], "v3");
  EXPECT_EQ((*release)["ok"]["assets"][0]["name"], "Rocket.dmg");
  const auto queued = json::parse(answers[1]);
  ASSERT_TRUE(queued.ok()) << answers[1];
  EXPECT_EQ((*queued)["ok"]["status"], "queued");
  EXPECT_EQ((*queued)["ok"]["name"], "Rocket.dmg");
  // The answer is the picked folder, yet the file checked at the end lies in the folder that was
  // configured when the download began.
  EXPECT_EQ(answers[2], json::write(json::Value{{"ok", picked.string()}}));

  // One record per line, in order: the worker's mark, any progress, then the completion.
  const auto events = lines(testkit::read_file(folder / "events"));
  // At least two records are needed for the first and the last to be different ones. The number of
  // progress records between them is left open.
  ASSERT_GE(events.size(), 2u);
  std::vector<std::string> statuses;
  for (const auto& line : events) {
    const auto record = json::parse(line);
    ASSERT_TRUE(record.ok()) << line;
    // Each event carries the id from the "queued" answer, which is how a reader ties events to a
    // download.
    EXPECT_EQ((*record)["id"], (*queued)["ok"]["id"]);
    statuses.push_back((*record)["status"].get<std::string>());
  }
  EXPECT_EQ(statuses.front(), "downloading");
  EXPECT_EQ(statuses.back(), "complete");
  // This line was already parsed successfully in the loop, so the result is used without another
  // check.
  const auto last = json::parse(events.back());
  EXPECT_EQ((*last)["digest"], digest);
  EXPECT_EQ(testkit::read_file(downloads / "Rocket.dmg"), bytes);
}

}  // namespace
