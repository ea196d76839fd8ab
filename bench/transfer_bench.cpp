// A 1 GiB release file from a loopback HTTPS server through the whole download path (request,
// streaming, SHA-256, fsync, hard link, row changes and events), against `curl -o` of the same
// file from the same server in the same run, and SHA-256 alone on this machine as the ceiling.
// The two take turns for a few rounds, in alternating order, and the best round of each counts;
// every file stays until the end, so no deletion is still going on while the next one writes.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "download/context.h"
#include "download/hasher.h"
#include "download/lifecycle.h"
#include "download/partial_file.h"
#include "fakes/fake_host.h"
#include "fakes/test_certificates.h"
#include "platform/process.h"
#include "project/http_client.h"
#include "store/fixtures/library.h"
#include "support/temp_dir.h"
#include "support/user_agent.h"

namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

constexpr std::size_t kBlock = 1 << 20;
constexpr std::size_t kBlocks = 1024;
constexpr std::size_t kSize = kBlock * kBlocks;
constexpr int kRounds = 3;
const std::string kAddress = "https://github.com/acme/Rocket/releases/download/v1/big.bin";

std::string block() {
  std::string bytes(kBlock, '\0');
  unsigned state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 16);
  }
  return bytes;
}

template <class Work>
double seconds(Work work) {
  const auto begun = std::chrono::steady_clock::now();
  work();
  return Seconds(std::chrono::steady_clock::now() - begun).count();
}

double mib_per_second(double elapsed) {
  return static_cast<double>(kSize) / (1 << 20) / elapsed;
}

// Serves the file as a stream of the same block, with its length announced.
fakes::Handler big_file(const std::string& piece) {
  return [&piece](const httplib::Request&, httplib::Response& response) {
    response.status = 200;
    response.set_content_provider(
        kSize, "application/octet-stream",
        [&piece](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          const std::size_t at = offset % kBlock;
          return sink.write(piece.data() + at, kBlock - at);
        });
  };
}

}  // namespace

int main() {
  const std::string piece = block();
  testkit::TempDir folder;

  std::string digest;
  const double hashing = seconds([&] {
    download::Hasher hasher = download::Hasher::sha256();
    for (std::size_t i = 0; i < kBlocks; ++i) hasher.update(piece);
    digest = hasher.hex();
  });

  fakes::FakeHost host;
  host.route(kAddress, big_file(piece));

  // The download path.
  const Endpoints endpoints;
  Result<net::Client> client = release::client(endpoints, host.net_config(), testkit::user_agent);
  if (!client) return 1;
  fixtures::LibraryData data;
  Result<Storage> opened = Storage::open_file(folder / "library.db", data.builtin());
  if (!opened) return 1;
  runtime::Poisonable<Storage> storage(std::move(*opened));
  download::Queue queue(folder / "Downloads");
  const macos::Mac mac;
  Release release;
  release.tag = "v1";
  release.assets.push_back(Asset{"big.bin", kSize, "sha256:" + digest, kAddress});

  std::mutex mutex;
  std::condition_variable ended;
  std::optional<Transfer> last;
  auto context = std::make_shared<download::Context>(
      download::Context{storage,
                        queue,
                        *client,
                        endpoints,
                        mac,
                        [&](const Transfer& transfer) {
                          if (transfer.status == "downloading") return;
                          std::lock_guard hold(mutex);
                          last = transfer;
                          ended.notify_all();
                        },
                        [&](std::string_view) -> Result<Release> { return release; },
                        [](std::string_view) -> Status { return {}; },
                        {}});
  // curl, from the same server, into the same folder; then the fsync that curl leaves out.
  const auto run_curl = [&](int round, double& fetched, double& synced) {
    const fs::path out = folder / ("curl-" + std::to_string(round) + ".bin");
    fetched = seconds([&] {
      const platform::Outcome outcome = platform::run_and_wait(
          "/usr/bin/curl", {"-sS", "-o", out.string(), "--connect-to",
                            "github.com:443:127.0.0.1:" + std::to_string(host.port()), "--cacert",
                            fakes::test_certificates().authority.string(), kAddress});
      if (!outcome.succeeded()) std::fprintf(stderr, "curl failed\n");
    });
    synced = seconds([&] {
      download::PartialFile written = *download::PartialFile::open_existing(out);
      written.sync();
    });
    return fs::file_size(out) == kSize;
  };
  const auto run_tavelo = [&](double& downloaded) {
    last.reset();
    downloaded = seconds([&] {
      Result<Transfer> started = download::start(context, "acme/Rocket", "big.bin", false);
      if (!started) return;
      std::unique_lock hold(mutex);
      ended.wait(hold, [&] { return last.has_value(); });
    });
    if (last && last->status == "complete") return true;
    std::fprintf(stderr, "download did not complete: %s\n", last ? last->message.c_str() : "");
    return false;
  };

  double curl = 1e9;
  double curl_sync = 1e9;  // curl's best round with the fsync of its file added
  double tavelo = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    double fetched = 0;
    double synced = 0;
    double downloaded = 0;
    const bool curl_first = round % 2 == 0;
    if (curl_first && !run_curl(round, fetched, synced)) return 1;
    if (!run_tavelo(downloaded)) return 1;
    if (!curl_first && !run_curl(round, fetched, synced)) return 1;
    std::printf("round %d: curl -o %.2f s (and fsync %.2f s), Tavelo %.2f s\n", round + 1, fetched,
                synced, downloaded);
    curl = std::min(curl, fetched);
    curl_sync = std::min(curl_sync, fetched + synced);
    tavelo = std::min(tavelo, downloaded);
  }

  std::printf("SHA-256 on this machine: %.0f MiB/s (the ceiling)\n", mib_per_second(hashing));
  std::printf("best of %d rounds:\n", kRounds);
  std::printf("curl -o:                 %.0f MiB/s (%.2f s)\n", mib_per_second(curl), curl);
  std::printf("curl -o and fsync:       %.0f MiB/s (%.2f s)\n", mib_per_second(curl_sync),
              curl_sync);
  std::printf("Tavelo download path:    %.0f MiB/s (%.2f s)\n", mib_per_second(tavelo), tavelo);
  std::printf("throughput ratio Tavelo / curl: %.2f\n", curl / tavelo);
  std::printf("throughput ratio Tavelo / (curl and fsync of its file): %.2f\n", curl_sync / tavelo);
  return 0;
}
