// The shared state's end: shutdown with work in flight, and the library's one-process lock.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "app/commands.h"
#include "app/dispatch.h"
#include "app/services.h"
#include "download/hasher.h"
#include "fakes/answers.h"
#include "fakes/fake_host.h"
#include "fixture.h"
#include "project/resolve_fixture.h"

namespace {

namespace fs = std::filesystem;

// The host is declared before the core because the core is built from its net_config(), and so it
// also outlives the core's workers.
class Shutdown : public ::testing::Test {
 protected:
  fakes::FakeHost https;
  apptest::Core core{"1", https.net_config()};
  std::string bytes = testkit_bytes();

  // Each byte is its position times 7, modulo 251, so neighbours differ and the pattern repeats
  // after 251 bytes: position 36 gives 252 % 251 = 1.
  static std::string testkit_bytes() {
    std::string made(5000, '\0');
    for (std::size_t at = 0; at < made.size(); ++at) made[at] = static_cast<char>(at * 7 % 251);
    return made;
  }

  // The latest release of repo lists `file`; the file's source sends 1000 bytes, then stalls.
  void serve_stalling(const std::string& repo, const std::string& file) {
    // Digest and size describe all 5000 bytes although the source sends 1000, so the transfer
    // looks like a sound one that is merely unfinished.
    download::Hasher hasher = download::Hasher::sha256();
    hasher.update(bytes);
    const auto asset = testkit::hosted_asset(repo, "v2.0", file, "sha256:" + hasher.hex(),
                                             static_cast<std::uint64_t>(bytes.size()));
    https.route(
        "https://api.github.com/repos/" + repo + "/releases/latest",
        fakes::answer(200, testkit::hosted_release(repo, "v2.0", {asset}), testkit::json_type));
    https.route(testkit::download_address(repo, "v2.0", file),
                https.stall_after(200, bytes.substr(0, 1000), bytes.size()));
  }

  // The partial files of the download folder that hold `length` bytes.
  std::size_t partials_of_length(std::uintmax_t length) const {
    // With an error code a missing folder gives an empty walk, so polling may begin before the
    // folder exists. The size is read before the error is tested, so a file that vanishes in
    // between is not counted.
    std::size_t count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(core.downloads, error)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".tavelo-") && name.ends_with(".part") &&
          fs::file_size(entry.path(), error) == length && !error)
        ++count;
    }
    return count;
  }
};

TEST_F(Shutdown, EndsDownloadsAndRequestsInFlightAndKeepsEveryByte) {
  serve_stalling("acme/Rocket", "Rocket.dmg");
  serve_stalling("listed/Project", "Project.dmg");
  https.route("https://api.github.com/repos/acme/Stalled", https.silent());
  std::vector<std::int64_t> ids;
  for (const std::string name : {"acme/Rocket", "listed/Project"}) {
    const std::string repo = R"("repo":")" + name + R"(")";
    ASSERT_EQ(core.run_json("release", "{" + repo + "}")["tag"], "v2.0");
    // The file name comes from the part after the slash, "acme/Rocket" giving "Rocket.dmg", and
    // has to match the names served above.
    const std::string file = name.substr(name.find('/') + 1) + ".dmg";
    ids.push_back(core.run_json("download", "{" + repo + R"(,"name":")" + file + R"("})")["id"]
                      .get<std::int64_t>());
  }
  // One deadline covers both waiting loops, 30 seconds together.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Two partial files of 1000 bytes mean that both sources have sent all they will send. Shutting
  // down earlier would leave the sizes checked below to chance.
  while (partials_of_length(1000) < 2) {
    ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the downloads did not start";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::promise<app::Answer> stalled;
  app::invoke(*app::find_command("public_repository"), core.services,
              *json::parse(R"({"repo":"acme/Stalled"})"),
              [&](app::Answer answer) { stalled.set_value(std::move(answer)); });
  // Waiting until the host has seen the request makes sure the shutdown meets a call that is
  // really under way.
  const auto reached = [&] {
    for (const auto& seen : https.requests())
      if (seen.target == "/repos/acme/Stalled") return true;
    return false;
  };
  while (!reached()) {
    ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the request was not sent";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::size_t events_before = core.events->sent().size();

  // Under a watchdog: a shutdown that hangs ends the test binary.
  std::promise<void> ended;
  // _Exit runs no destructors or exit handlers, which could themselves wait for the stuck threads.
  // The value must be set before the join, or the watchdog would run out its 30 seconds and end
  // the binary.
  std::thread watchdog([done = ended.get_future()]() mutable {
    if (done.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      ADD_FAILURE() << "shutdown hangs";
      std::_Exit(1);
    }
  });
  // Dropping the test's reference after the shutdown gives up the library, which the second open
  // below needs.
  core.services->shutdown();
  core.services.reset();
  ended.set_value();
  watchdog.join();

  auto answer = stalled.get_future();
  // A wait of zero seconds demands that the callback has already run by now: shutdown may not
  // leave a caller without an answer, even if that answer is an error.
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_FALSE(answer.get().ok());
  // The workers ended as at a process exit: no event, the kept bytes on disk.
  EXPECT_EQ(core.events->sent().size(), events_before);
  EXPECT_EQ(partials_of_length(1000), 2u);

  // The next start finds both interrupted, with their bytes counted.
  auto reopened = app::Services::open(core.database, core.downloads, core.data.builtin(), {});
  ASSERT_TRUE(reopened) << reopened.error();
  auto held = (*reopened)->storage.lock();
  auto history = (*held)->history();
  ASSERT_TRUE(history) << history.error();
  ASSERT_EQ(history->size(), 2u);
  // Each transfer counts the 1000 bytes that reached the disk, not the 5000 of the whole file.
  for (const Transfer& transfer : *history) {
    EXPECT_EQ(transfer.status, "paused");
    EXPECT_EQ(transfer.message, "上次下载已中断");
    EXPECT_EQ(transfer.done, 1000u);
  }
}

TEST(LibraryLock, OneSharedStatePerLibrary) {
  apptest::Core core;
  auto second = app::Services::open(core.database, core.downloads, core.data.builtin(), {});
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), "the library is in use by another Tavelo process");
  // Refused before the library was read: the first one's state is untouched.
  EXPECT_EQ(core.run("favorite", R"({"repo":"acme/Rocket","saved":true})"), R"(["acme/Rocket"])");

  // The hold on the library goes with the shared state, not with the process: the same open that
  // was refused above now succeeds.
  core.services.reset();
  auto after = app::Services::open(core.database, core.downloads, core.data.builtin(), {});
  ASSERT_TRUE(after) << after.error();
}

}  // namespace
