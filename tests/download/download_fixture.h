/*
 * Gives the download tests a full setup on one machine: a library and download folder under a
 * temporary directory, a fake code host and a client that reaches it. A test calls serve() to
 * publish a file and register its release, then start(), which hands the shared context to the
 * download code. That context finds the release through a callback over `releases` and reports
 * progress into Events, where the test blocks until a status arrives. Workers share ownership of
 * the context, so its use count tells TearDown when they are gone.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "download/context.h"
#include "download/hasher.h"
#include "download/lifecycle.h"
#include "fakes/answers.h"
#include "fakes/fake_host.h"
#include "project/http_client.h"
#include "store/fixtures/library.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/user_agent.h"

namespace testkit {

namespace fs = std::filesystem;

inline std::string sha256_hex(const std::string& bytes) {
  download::Hasher hasher = download::Hasher::sha256();
  hasher.update(bytes);
  return hasher.hex();
}

inline std::string sha512_hex(const std::string& bytes) {
  download::Hasher hasher = download::Hasher::sha512();
  hasher.update(bytes);
  return hasher.hex();
}

// Bytes that differ from position to position, so a misplaced byte changes the digest.
inline std::string pattern(std::size_t length, unsigned seed = 7) {
  std::string bytes(length, '\0');
  unsigned state = seed;
  for (char& byte : bytes) {
    // Unsigned arithmetic wraps, so equal seeds give equal bytes on every run. The byte comes from
    // bits 16 to 23, since the low bits of such a generator repeat after short cycles.
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 16);
  }
  return bytes;
}

// Every "transfer" event, in order; tests wait for one with a watchdog, never for a clock.
class Events {
 public:
  void add(const Transfer& transfer) {
    {
      std::lock_guard hold(mutex_);
      seen_.push_back(transfer);
    }
    arrived_.notify_all();
  }

  std::vector<Transfer> of(std::int64_t id) const {
    std::lock_guard hold(mutex_);
    std::vector<Transfer> found;
    for (const Transfer& transfer : seen_)
      if (transfer.id == id) found.push_back(transfer);
    return found;
  }

  std::vector<std::string> statuses(std::int64_t id) const {
    // of() takes the mutex and hands back copies; holding it here as well would deadlock, as
    // std::mutex is not recursive.
    std::vector<std::string> out;
    for (const Transfer& transfer : of(id)) out.push_back(transfer.status);
    return out;
  }

  // The first event of the transfer with that status; fails the test after a generous watchdog.
  Transfer wait_for(std::int64_t id, const std::string& status) {
    std::unique_lock hold(mutex_);
    const Transfer* found = nullptr;
    // The predicate runs before the first sleep and scans from the oldest event, so a status that
    // arrived before this call counts too. `found` points into the vector, which is safe while the
    // lock is held, and the wait returns with it held.
    const bool arrived = arrived_.wait_for(hold, std::chrono::seconds(30), [&] {
      for (const Transfer& transfer : seen_)
        if (transfer.id == id && transfer.status == status) return (found = &transfer) != nullptr;
      return false;
    });
    if (!arrived)
      throw std::runtime_error("no \"" + status + "\" event for transfer " + std::to_string(id));
    return *found;
  }

  // The last event of a transfer once it reached one of the final states.
  Transfer wait_final(std::int64_t id) {
    std::unique_lock hold(mutex_);
    const Transfer* found = nullptr;
    // The loop has no early exit, so `found` ends on the newest match: with paused and then
    // complete recorded, complete is returned. A pause counts as an end here.
    const bool arrived = arrived_.wait_for(hold, std::chrono::seconds(30), [&] {
      for (const Transfer& transfer : seen_)
        if (transfer.id == id && transfer.status != "downloading" && transfer.status != "queued")
          found = &transfer;
      return found != nullptr;
    });
    if (!arrived) throw std::runtime_error("transfer " + std::to_string(id) + " did not end");
    return *found;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Transfer> seen_;
};

// One release file served by the fake code host.
struct Served {
  Asset asset;
  std::string bytes;
};

// A library in a temporary folder, the loopback code host, the shared client and a download
// context whose approval window answers the releases the test confirms.
class DownloadTest : public ::testing::Test {
 protected:
  // Declaration order matters: the paths start from `folder`, and build_client() reads `endpoints`
  // and `host`, so those must be initialised first. Destruction runs backwards and drops `context`
  // before the storage and queue it was built on.
  TempDir folder;
  fakes::FakeHost host;
  fixtures::LibraryData data;
  fs::path database = folder / "library.db";
  fs::path downloads = folder / "Downloads" / "Tavelo";
  Endpoints endpoints = test_endpoints();
  net::Client client = build_client();
  macos::Mac mac;
  std::optional<runtime::Poisonable<Storage>> storage;
  std::optional<download::Queue> queue;
  Events events;
  std::map<std::string, Release> releases;  // by repository, as confirmed
  std::shared_ptr<download::Context> context;

  void SetUp() override { open_library(); }

  // No worker may outlive the fixture: running ones are cancelled and awaited.
  void TearDown() override {
    if (!context) return;
    {
      auto guard = storage->lock();
      if (guard) {
        auto all = (*guard)->history();
        // The lock goes before cancel() works through the same context.
        guard.reset();
        if (all)
          for (const Transfer& transfer : *all) (void)download::cancel(*context, transfer.id);
      }
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // A count of 1 means that the fixture holds the last copy. The wait is bounded, so a stuck
    // worker becomes a failed assertion instead of a hang.
    while (context.use_count() > 1 && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(context.use_count(), 1) << "a worker is still running";
  }

  static Endpoints test_endpoints() {
    Endpoints values;
    values.download_mirror = "https://elsewhere.example/mirror/";
    return values;
  }

  net::Client build_client() const {
    Result<net::Client> built = release::client(endpoints, host.net_config(), user_agent);
    if (!built) throw std::runtime_error(built.error());
    return std::move(*built);
  }

  // Opens (or reopens, as a new start would) the library and builds a fresh queue and context.
  void open_library() {
    // The old context goes before the storage and queue it was built on, and the old storage
    // before its file is opened again. Rows survive a reopen, while the queue starts fresh. No
    // worker may be running here, as it would keep the old context alive.
    context.reset();
    storage.reset();
    queue.reset();
    Result<Storage> opened = Storage::open_file(database, data.builtin());
    if (!opened) throw std::runtime_error(opened.error());
    storage.emplace(std::move(*opened));
    queue.emplace(downloads);
    context = std::make_shared<download::Context>(
        download::Context{*storage,
                          *queue,
                          client,
                          endpoints,
                          mac,
                          [this](const Transfer& transfer) { events.add(transfer); },
                          [this](std::string_view repo) -> Result<Release> {
                            // The map has no lookup by view, hence the copy into a string. A
                            // repository that serve() did not register gets the refusal below.
                            const auto found = releases.find(std::string(repo));
                            if (found == releases.end())
                              return fail("请重新打开软件详情，确认最新版本后再试");
                            return found->second;
                          },
                          [](std::string_view) -> Status { return {}; },
                          {}});
  }

  // A release file of `repo` served at its code-host address, and confirmed.
  Served serve(const std::string& repo, const std::string& name, std::size_t size,
               bool with_digest = true, const std::string& tag = "v1") {
    Served served;
    // The seed adds size and name length: 1000 bytes of tool.dmg use 1000 + 8 = 1008.
    served.bytes = pattern(size, static_cast<unsigned>(size + name.size()));
    served.asset.name = name;
    served.asset.size = size;
    if (with_digest) served.asset.digest = "sha256:" + sha256_hex(served.bytes);
    served.asset.browser_download_url =
        "https://github.com/" + repo + "/releases/download/" + tag + "/" + name;
    host.route(served.asset.browser_download_url, fakes::file(served.bytes));
    // A second call for the same repository adds an asset to its release and overwrites the tag.
    Release& release = releases[repo];
    release.tag = tag;
    release.assets.push_back(served.asset);
    return served;
  }

  Transfer start(const std::string& repo, const std::string& name, bool mirror = false) {
    Result<Transfer> started = download::start(context, repo, name, mirror);
    if (!started) throw std::runtime_error(started.error());
    return *started;
  }

  Transfer row(std::int64_t id) {
    auto guard = storage->lock();
    Result<Transfer> read = (*guard)->transfer(id);
    if (!read) throw std::runtime_error(read.error());
    return *read;
  }

  std::optional<std::string> stored_path(std::int64_t id) {
    auto guard = storage->lock();
    auto statement = (*guard)->connection.prepare("SELECT path FROM transfers WHERE id=?1");
    statement->bind(1, id);
    auto stepped = statement->step();
    // A missing row and a NULL path both come back as nullopt.
    if (!stepped || !*stepped) return std::nullopt;
    return *statement->optional_text(0);
  }

  void execute(const std::string& sql) {
    auto guard = storage->lock();
    auto done = (*guard)->connection.execute_batch(sql);
    if (!done) throw std::runtime_error(done.error());
  }

  fs::path partial_of(const Transfer& transfer) const {
    return downloads / (".tavelo-" + transfer.token + ".part");
  }

  // Files of the download folder whose names begin with `prefix`.
  std::vector<std::string> files_starting(const fs::path& where, const std::string& prefix) const {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that does not exist yet gives an empty list rather than an
    // exception.
    for (const auto& entry : fs::directory_iterator(where, error))
      if (entry.path().filename().string().starts_with(prefix))
        names.push_back(entry.path().filename().string());
    return names;
  }

  std::size_t requests_for(const std::string& address) const {
    std::size_t count = 0;
    // The search starts at 8, just past the https scheme and its slashes, and so finds the slash
    // that opens the path, as in /acme/Rocket/. The host name is not compared, and an address
    // without a path would make substr throw.
    const std::string target = address.substr(address.find('/', 8));
    for (const fakes::Seen& seen : host.requests()) count += seen.target == target ? 1 : 0;
    return count;
  }
};

}  // namespace testkit
