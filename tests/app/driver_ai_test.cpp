// The AI assistant and translation through the headless driver, against the loopback AI
// provider and translation service, with the driver's time-outs shortened.
#include <gtest/gtest.h>

#include <string>

#include "driver_support.h"
#include "fakes/answers.h"
#include "fakes/chat.h"
#include "fakes/fake_host.h"
#include "fakes/gate.h"
#include "json/strict.h"
#include "net/endpoints.h"
#include "project/resolve_fixture.h"
#include "store/fixtures/library.h"
#include "store/translation_keys.h"
#include "support/files.h"
#include "support/network_config.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Two runs of the driver share one library. The first checks that four commands are answered in
// the order sent, although the second of them runs out of time. It also yields the notes revision
// that the second run needs.
TEST(DriverAi, TheThreeCommandsAnswerAgainstTheFakes) {
  testkit::TempDir folder;
  fakes::FakeHost https;
  fakes::Gate gate(0, 20s);
  const std::string repo = "acme/Rocket";
  const std::string readme = "Rocket launches apps.";
  // The release body is what the second run translates. Its range 0 to 5 covers "Fixed", the first
  // word of "Fixed the launcher.".
  https.route("https://api.github.com/repos/acme/Rocket/releases/latest",
              fakes::answer(200,
                            testkit::hosted_release(
                                repo, "v3",
                                {testkit::hosted_asset(repo, "v3", "Rocket.dmg",
                                                       "sha256:" + std::string(64, 'a'), 10)},
                                {{"body", "Fixed the launcher."}}),
                            testkit::json_type));
  // The service puts one fixed character in front of whatever it receives, so an answer shows
  // exactly which slice of the text was sent to it.
  https.route(Endpoints{}.translation,
              fakes::translation_service([](const std::string& text) { return "译" + text; }));
  https.route("https://ai.example/v1/chat/completions", fakes::chat("screen recorder"));
  // The held reply is released only by gate.open() further down, after the driver has exited, so
  // "late" cannot arrive in time to replace the time-out answer.
  https.route("https://ai.example/slow", gate.hold(fakes::chat("late")));

  // The README the interface was shown, already in the library.
  const json::Value builtin = apptest::write_builtin(folder.path());
  {
    // The inner block closes the library before the driver starts. A driver refuses to start while
    // another process has the same library open.
    fs::create_directories(folder / "data");
    auto storage =
        Storage::open_file(folder / "data" / "library.db", fixtures::LibraryData{}.builtin());
    ASSERT_TRUE(storage.ok()) << storage.error();
    // The body and the path "README.md" must equal the values given to translation::revision()
    // below, since the command names the README by that revision.
    ASSERT_TRUE(storage->connection.execute_batch(
        "INSERT INTO readmes(repo,body,path,clipped,stamp) VALUES('acme/Rocket','" + readme +
        "','README.md',0,unixepoch())"));
  }

  // The "ai" limit is the one the slow endpoint must exceed. The translation limit stays far
  // larger, so that only the second command runs out of time.
  const json::Value config{
      {"data", (folder / "data").string()},
      {"downloads", (folder / "Downloads").string()},
      {"builtin", builtin},
      {"network", testkit::network_config(https.net_config())},
      {"mac", apptest::apple_silicon(folder, json::Value::array({"/bin/true"}))},
      {"timeouts", {{"connect", 2000}, {"ai", 700}, {"translation", 5000}}},
  };
  testkit::write_file(folder / "config.json", json::write(config));

  // The two AI requests differ in their endpoint alone, so the differing answers come from the
  // endpoint. The input is itself JSON text carried inside a string.
  const auto ask = [](const std::string& endpoint) {
    return json::write(json::Value{{"cmd", "ask_ai"},
                                   {"args",
                                    {{"request",
                                      {{"provider", "custom"},
                                       {"endpoint", endpoint},
                                       {"apiKey", ""},
                                       {"model", "m"},
                                       {"task", "keywords"},
                                       {"input", R"({"task":"keywords","query":"录制教程"})"}}}}}});
  };
  apptest::Driver driver(folder / "config.json", folder / "output");
  ASSERT_TRUE(driver.started());
  driver.send(ask("https://ai.example/v1/chat/completions"));
  driver.send(ask("https://ai.example/slow"));
  // The range 0 to 6 covers "Rocket" in "Rocket launches apps."; the answer is keyed by that
  // range, as "0:6".
  driver.send(json::write(json::Value{{"cmd", "translate_readme"},
                                      {"args",
                                       {{"repo", repo},
                                        {"revision", translation::revision(readme, "README.md")},
                                        {"ranges", {{0, 6}}}}}}));
  driver.send(R"({"cmd":"release","args":{"repo":"acme/Rocket"}})");
  // The input is closed right after the last command, so the driver has to answer everything it
  // has read before it exits.
  const auto [status, first] = driver.finish();
  EXPECT_EQ(status, 0);
  gate.open();
  // The size is asserted, not just expected, because the lines below index into the answers.
  ASSERT_EQ(first.size(), 4u) << testkit::read_file(folder / "output");
  EXPECT_EQ(first[0], R"({"ok":"screen recorder"})");
  EXPECT_EQ(first[1], R"({"err":"AI 响应超时，请重试"})");
  EXPECT_EQ(first[2], R"({"ok":{"0:6":"译Rocket"}})");
  const auto release = json::parse(first[3]);
  ASSERT_TRUE(release.ok()) << first[3];
  ASSERT_TRUE((*release)["ok"].contains("notesRevision")) << first[3];

  // A second run of the driver: the release is confirmed anew, its notes translated.
  apptest::Driver again(folder / "config.json", folder / "output");
  // The first driver has been waited for, so the library is free again. Starting this one
  // truncates the shared output file; the earlier answers are already held in memory.
  ASSERT_TRUE(again.started());
  again.send(R"({"cmd":"release","args":{"repo":"acme/Rocket"}})");
  // The revision comes from the first run's answer, so it has to stay the same when the same
  // release is confirmed again.
  again.send(json::write(json::Value{
      {"cmd", "translate_notes"},
      {"args",
       {{"repo", repo}, {"revision", (*release)["ok"]["notesRevision"]}, {"ranges", {{0, 5}}}}}}));
  const auto [status_again, second] = again.finish();
  EXPECT_EQ(status_again, 0);
  ASSERT_EQ(second.size(), 2u) << testkit::read_file(folder / "output");
  // Index 1 is the translation; index 0 is the answer to the repeated release command.
  EXPECT_EQ(second[1], R"({"ok":{"0:5":"译Fixed"}})");
}

}  // namespace
