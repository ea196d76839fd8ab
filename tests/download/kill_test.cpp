/*
 * Kills a real process in the middle of a download and checks that the next start completes the
 * file with the right bytes. The test binary runs itself a second time, and an environment
 * variable tells that child where the parent's library, download folder and fake host are. The
 * parent watches the partial file grow, kills the child, reopens the library, recovers the
 * interrupted row and resumes it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "download/lifecycle.h"
#include "download/recover.h"
#include "download/resume.h"
#include "download_fixture.h"
#include "fakes/test_certificates.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildVariable = "TAVELO_DOWNLOAD_CHILD";
const std::string kRepo = "acme/Rocket";

// What the child needs to download from the parent's fake: the library, the download folder,
// the fake's port, the test authority and the file, one per line.
struct ChildOrders {
  std::string database, downloads, port, authority, address, digest, size;

  // The order here must match the field list in read(), and a value with a line break would shift
  // those after it.
  std::string write() const {
    return database + "\n" + downloads + "\n" + port + "\n" + authority + "\n" + address + "\n" +
           digest + "\n" + size;
  }
  static ChildOrders read(const std::string& text) {
    ChildOrders orders;
    std::istringstream lines(text);
    for (std::string* field : {&orders.database, &orders.downloads, &orders.port, &orders.authority,
                               &orders.address, &orders.digest, &orders.size})
      std::getline(lines, *field);
    return orders;
  }
};

// Runs only inside the child process that the test below starts and kills: it starts the
// download and waits for its end, which never comes.
TEST(KillChild, Download) {
  const char* given = std::getenv(kChildVariable);
  if (given == nullptr) GTEST_SKIP() << "runs only as the child of KilledMidTransfer";
  const ChildOrders orders = ChildOrders::read(given);
  net::NetConfig config;
  // Requests still name github.com while the connection goes to the fake's port, and the extra
  // authority lets the fake's certificate pass. The child inherits the parent's environment, where
  // a proxy setting could otherwise divert the requests.
  config.connect_to["github.com:443"] = "127.0.0.1:" + orders.port;
  config.extra_ca_file = orders.authority;
  config.proxy_from_environment = false;
  const Endpoints endpoints;
  Result<net::Client> client = release::client(endpoints, config, testkit::user_agent);
  ASSERT_TRUE(client);
  fixtures::LibraryData data;
  Result<Storage> opened = Storage::open_file(orders.database, data.builtin());
  ASSERT_TRUE(opened);
  runtime::Poisonable<Storage> storage(std::move(*opened));
  download::Queue queue{fs::path(orders.downloads)};
  const macos::Mac mac;
  // Rebuilt from the orders for the approval callback, since the child cannot see the parent's
  // `releases` map.
  Release release;
  release.tag = "v1";
  release.assets.push_back(
      Asset{"tool.dmg", std::stoull(orders.size), orders.digest, orders.address});
  testkit::Events events;
  auto context = std::make_shared<download::Context>(
      download::Context{storage,
                        queue,
                        *client,
                        endpoints,
                        mac,
                        [&](const Transfer& t) { events.add(t); },
                        [&](std::string_view) -> Result<Release> { return release; },
                        [](std::string_view) -> Status { return {}; },
                        {}});
  Result<Transfer> started = download::start(context, kRepo, "tool.dmg", false);
  ASSERT_TRUE(started);
  events.wait_final(started->id);
  FAIL() << "the transfer ended before the child was killed";
}

class Killed : public testkit::DownloadTest {
 protected:
  pid_t spawn_child(const ChildOrders& orders) {
    const std::string variable = std::string(kChildVariable) + "=" + orders.write();
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
    // The list holds borrowed pointers, so `variable` has to live until posix_spawn has returned.
    // A null must close the list.
    environment.push_back(const_cast<char*>(variable.c_str()));
    environment.push_back(nullptr);
    // On Linux this link leads to the running test binary; the filter limits the child to the one
    // test written for it.
    std::string program = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=KillChild.Download";
    char* arguments[] = {program.data(), filter.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environment.data()) != 0)
      throw std::runtime_error("cannot start the child");
    return child;
  }

  // The one partial file in the download folder, once it holds at least `length` bytes.
  fs::path wait_for_partial(std::uintmax_t length) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit) {
      for (const std::string& name : files_starting(downloads, ".tavelo-")) {
        std::error_code error;
        // On failure file_size returns the largest uintmax_t, which passes the length test, so the
        // error has to be checked as well. A file can vanish between listing and measuring.
        if (fs::file_size(downloads / name, error) >= length && !error) return downloads / name;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    throw std::runtime_error("the child wrote too little");
  }
};

TEST_F(Killed, KilledMidTransferResumesToTheSameBytes) {
  constexpr std::size_t kSize = 2 * 1024 * 1024;
  // Of 2097152 bytes, the shares ask for at least 419430, 1048576 and 1677721 before the kill.
  for (const double share : {0.2, 0.5, 0.8}) {
    SCOPED_TRACE(share);
    std::error_code ignored;
    fs::remove_all(downloads, ignored);
    // Clears the previous round: a leftover row would break the expected history of one, and a
    // leftover release would gain a second tool.dmg from serve().
    execute("DELETE FROM transfers");
    releases.clear();
    const testkit::Served file = serve(kRepo, "tool.dmg", kSize);
    // Replaces the plain route set by serve() with a slow one, so that the child can be caught
    // partway.
    host.route(file.asset.browser_download_url,
               host.drip(file.bytes, 32 * 1024, std::chrono::milliseconds(5)));

    const ChildOrders orders{database.string(),
                             downloads.string(),
                             std::to_string(host.port()),
                             fakes::test_certificates().authority.string(),
                             file.asset.browser_download_url,
                             *file.asset.digest,
                             std::to_string(kSize)};
    const pid_t child = spawn_child(orders);
    const fs::path partial = wait_for_partial(static_cast<std::uintmax_t>(kSize * share));
    // SIGKILL cannot be caught, so the child gets no chance to tidy up or save its progress. Once
    // waitpid returns, the file has stopped growing and its size can be read.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::uintmax_t kept = fs::file_size(partial);
    ASSERT_LT(kept, kSize);

    host.route(file.asset.browser_download_url, fakes::file(file.bytes));
    open_library();
    std::int64_t id = 0;
    {
      auto guard = storage->lock();
      ASSERT_TRUE(download::recover(**guard, *queue));
      auto all = (*guard)->history();
      ASSERT_EQ(all->size(), 1u);
      EXPECT_EQ(all->front().status, "paused");
      // The recovered progress has to match the length on disk, whatever the child last wrote to
      // the row.
      EXPECT_EQ(all->front().done, kept);
      id = all->front().id;
    }
    Result<Transfer> resumed = download::resume_download(context, id, std::nullopt);
    ASSERT_TRUE(resumed) << resumed.error();
    const Transfer done = events.wait_final(id);
    ASSERT_EQ(done.status, "complete") << done.message;
    EXPECT_EQ(testkit::sha256_hex(testkit::read_file(downloads / "tool.dmg")),
              testkit::sha256_hex(file.bytes));
    // Resuming must ask for the missing rest alone: with 419430 bytes kept, the header is
    // bytes=419430-.
    EXPECT_EQ(host.requests().back().header("Range"), "bytes=" + std::to_string(kept) + "-");
  }
}

}  // namespace
