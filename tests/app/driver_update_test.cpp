// Tavelo's own update through the headless driver: check, package download and installation,
// after which the driver ends with status 0.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "driver_support.h"
#include "fakes/answers.h"
#include "fakes/fake_host.h"
#include "json/strict.h"
#include "support/files.h"
#include "support/network_config.h"
#include "support/temp_dir.h"
#include "update_fixture.h"

namespace {

namespace fs = std::filesystem;

// The whole path runs against the loopback fake: the release answer names the asset with its size
// and digest, the package is routed at the asset's own address, and a shell script takes the place
// of the opener. The last comparison proves that the package reached the opener byte for byte.
TEST(DriverUpdate, AnInstalledUpdateEndsTheDriverWithStatusZero) {
  testkit::TempDir folder;
  fakes::FakeHost https;
  const std::string package = std::string(4096, 'u');
  // Both the release's digest and the `download_update` argument use this value, so the command
  // asks for exactly the package that the check finds.
  const std::string sha = apptest::sha256_of(package);
  const std::string file = "Tavelo-0.7.0-macos-arm64.dmg";
  const std::string address =
      "https://github.com/tavelo-app/Tavelo/releases/download/v0.7.0/" + file;
  const json::Value release{
      {"tag_name", "v0.7.0"},
      {"draft", false},
      {"prerelease", false},
      {"published_at", "2026-12-01T08:00:00Z"},
      {"body", nullptr},
      {"assets", json::Value::array({json::Value{{"name", file},
                                                 {"size", package.size()},
                                                 {"digest", "sha256:" + sha},
                                                 {"browser_download_url", address}}})}};
  https.route("https://api.github.com/repos/tavelo-app/Tavelo/releases/latest",
              fakes::answer(200, json::write(release), testkit::json_type));
  https.route(address, fakes::file(package));

  // The script copies its first argument to `opened.dmg`, which leaves proof of the opened file
  // that can still be read after the driver has ended.
  testkit::write_file(folder / "open",
                      "#!/bin/sh\ncp \"$1\" '" + (folder / "opened.dmg").string() + "'\n");
  fs::permissions(folder / "open", fs::perms::owner_all);
  const Endpoints endpoints = apptest::update_endpoints();
  const json::Value config{
      {"data", (folder / "data").string()},
      {"downloads", (folder / "Downloads").string()},
      {"builtin", apptest::write_builtin(folder.path())},
      {"network", testkit::network_config(https.net_config())},
      {"mac", apptest::apple_silicon(folder, json::Value::array({(folder / "open").string()}))},
      {"events", (folder / "events").string()},
      {"endpoints",
       {{"tavelo_owner", endpoints.tavelo_owner},
        {"update_mirror", endpoints.update_mirror},
        {"hub_domain", endpoints.hub_domain},
        {"hub_lfs_host", endpoints.hub_lfs_host}}},
  };
  testkit::write_file(folder / "config.json", json::write(config));

  apptest::Driver driver(folder / "config.json", folder / "output");
  ASSERT_TRUE(driver.started());
  driver.send(R"({"cmd":"check_update"})");
  driver.send(R"({"cmd":"download_update","args":{"sha256":")" + sha + R"("}})");
  // The download is answered as "queued" and goes on afterwards, so the install has to wait for
  // the completion event. On a timeout the collected events are printed.
  ASSERT_TRUE(apptest::wait_for_text(folder / "events", R"("status":"complete")"))
      << testkit::read_file(folder / "events");
  // Events and answers go to separate files, so seeing the event does not prove that the answer is
  // already written.
  ASSERT_TRUE(apptest::wait_for_text(folder / "output", R"("status":"queued")"));
  // Answers come one per line in command order: index 0 belongs to `check_update` and index 1 to
  // the download, whose id the install needs.
  const auto queued = json::parse(apptest::lines(testkit::read_file(folder / "output")).at(1));
  ASSERT_TRUE(queued.ok());
  driver.send(R"({"cmd":"install_update","args":{"id":)" +
              std::to_string((*queued)["ok"]["id"].get<std::int64_t>()) + "}}");
  ASSERT_TRUE(apptest::wait_for_text(folder / "output", R"({"ok":null})"));
  const auto [status, answers] = driver.finish();
  EXPECT_EQ(status, 0);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2], R"({"ok":null})");
  EXPECT_EQ(testkit::read_file(folder / "opened.dmg"), package);
}

}  // namespace
