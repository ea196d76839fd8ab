// A 1 GiB release file from a loopback HTTPS server through the whole download path (request,
// streaming, digests, fsync, hard link, row changes and events), against `curl -o` of the same
// file from the same server in the same run, and the digest alone on this machine as the
// ceiling: once with a SHA-256 digest and once with a SHA-512 one (which also computes SHA-256).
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
#include <vector>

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
const std::string kFolder = "https://github.com/acme/Rocket/releases/download/v1/";

// One digest kind: the release file that carries it and its digest.
struct Kind {
  const char* title;
  std::string file;
  std::string digest;
  double hashing = 0;  // seconds for the digest alone
};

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

  std::vector<Kind> kinds = {{"SHA-256", "big.bin", "", 0}, {"SHA-512", "big512.bin", "", 0}};
  for (Kind& kind : kinds) {
    const bool sha512 = kind.file == "big512.bin";
    kind.hashing = seconds([&] {
      download::Hasher hasher = sha512 ? download::Hasher::sha512() : download::Hasher::sha256();
      for (std::size_t i = 0; i < kBlocks; ++i) hasher.update(piece);
      kind.digest = (sha512 ? "sha512:" : "sha256:") + hasher.hex();
    });
  }

  fakes::FakeHost host;
  for (const Kind& kind : kinds) host.route(kFolder + kind.file, big_file(piece));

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
  for (const Kind& kind : kinds)
    release.assets.push_back(Asset{kind.file, kSize, kind.digest, kFolder + kind.file});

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
  const auto run_curl = [&](const Kind& kind, int round, double& fetched, double& synced) {
    const fs::path out = folder / ("curl-" + std::to_string(round) + "-" + kind.file);
    fetched = seconds([&] {
      const platform::Outcome outcome = platform::run_and_wait(
          "/usr/bin/curl", {"-sS", "-o", out.string(), "--connect-to",
                            "github.com:443:127.0.0.1:" + std::to_string(host.port()), "--cacert",
                            fakes::test_certificates().authority.string(), kFolder + kind.file});
      if (!outcome.succeeded()) std::fprintf(stderr, "curl failed\n");
    });
    synced = seconds([&] {
      download::PartialFile written = *download::PartialFile::open_existing(out);
      written.sync();
    });
    return fs::file_size(out) == kSize;
  };
  const auto run_tavelo = [&](const Kind& kind, double& downloaded) {
    last.reset();
    downloaded = seconds([&] {
      Result<Transfer> started = download::start(context, "acme/Rocket", kind.file, false);
      if (!started) return;
      std::unique_lock hold(mutex);
      ended.wait(hold, [&] { return last.has_value(); });
    });
    if (last && last->status == "complete") return true;
    std::fprintf(stderr, "download did not complete: %s\n", last ? last->message.c_str() : "");
    return false;
  };

  for (const Kind& kind : kinds) {
    std::printf("%s digest:\n", kind.title);
    double curl = 1e9;
    double curl_sync = 1e9;  // curl's best round with the fsync of its file added
    double tavelo = 1e9;
    for (int round = 0; round < kRounds; ++round) {
      double fetched = 0;
      double synced = 0;
      double downloaded = 0;
      const bool curl_first = round % 2 == 0;
      if (curl_first && !run_curl(kind, round, fetched, synced)) return 1;
      if (!run_tavelo(kind, downloaded)) return 1;
      if (!curl_first && !run_curl(kind, round, fetched, synced)) return 1;
      std::printf("  round %d: curl -o %.2f s (and fsync %.2f s), Tavelo %.2f s, ratio %.2f\n",
                  round + 1, fetched, synced, downloaded, fetched / downloaded);
      curl = std::min(curl, fetched);
      curl_sync = std::min(curl_sync, fetched + synced);
      tavelo = std::min(tavelo, downloaded);
    }
    std::printf("  %s alone on this machine: %.0f MiB/s (the ceiling)\n", kind.title,
                mib_per_second(kind.hashing));
    std::printf("  best of %d rounds:\n", kRounds);
    std::printf("  curl -o:                 %.0f MiB/s (%.2f s)\n", mib_per_second(curl), curl);
    std::printf("  curl -o and fsync:       %.0f MiB/s (%.2f s)\n", mib_per_second(curl_sync),
                curl_sync);
    std::printf("  Tavelo download path:    %.0f MiB/s (%.2f s)\n", mib_per_second(tavelo), tavelo);
    std::printf("  throughput ratio Tavelo / curl: %.2f\n", curl / tavelo);
    std::printf("  throughput ratio Tavelo / (curl and fsync of its file): %.2f\n",
                curl_sync / tavelo);
  }
  return 0;
}
