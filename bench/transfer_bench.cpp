// A 1 GiB release file from a loopback HTTPS server through the whole download path (request,
// streaming, SHA-256, fsync, hard link, row changes and events), against `curl -o` of the same
// file from the same server in the same run, and SHA-256 alone on this machine as the ceiling.

#include <sys/wait.h>
#include <unistd.h>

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

namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

constexpr std::size_t kBlock = 1 << 20;
constexpr std::size_t kBlocks = 1024;
constexpr std::size_t kSize = kBlock * kBlocks;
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

  // curl, from the same server.
  const fs::path curl_out = folder / "curl.bin";
  const double curl = seconds([&] {
    const platform::Outcome outcome = platform::run_and_wait(
        "/usr/bin/curl", {"-sS", "-o", curl_out.string(), "--connect-to",
                          "github.com:443:127.0.0.1:" + std::to_string(host.port()), "--cacert",
                          fakes::test_certificates().authority.string(), kAddress});
    if (!outcome.succeeded()) std::fprintf(stderr, "curl failed\n");
  });
  if (fs::file_size(curl_out) != kSize) return 1;
  // The download path makes its file durable before it is published; curl does not.
  const double curl_sync = seconds([&] {
    download::PartialFile written = *download::PartialFile::open_existing(curl_out);
    written.sync();
  });
  fs::remove(curl_out);

  // The download path.
  const Endpoints endpoints;
  Result<net::Client> client = release::client(endpoints, host.net_config());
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
  const double tavelo = seconds([&] {
    Result<Transfer> started = download::start(context, "acme/Rocket", "big.bin", false);
    if (!started) return;
    std::unique_lock hold(mutex);
    ended.wait(hold, [&] { return last.has_value(); });
  });
  if (!last || last->status != "complete") {
    std::fprintf(stderr, "download did not complete: %s\n", last ? last->message.c_str() : "");
    return 1;
  }

  std::printf("SHA-256 on this machine: %.0f MiB/s (the ceiling)\n", mib_per_second(hashing));
  std::printf("curl -o:                 %.0f MiB/s (%.2f s)\n", mib_per_second(curl), curl);
  std::printf("Tavelo download path:    %.0f MiB/s (%.2f s)\n", mib_per_second(tavelo), tavelo);
  std::printf("throughput ratio Tavelo / curl: %.2f\n", curl / tavelo);
  std::printf("throughput ratio Tavelo / (curl and fsync of its file): %.2f\n",
              (curl + curl_sync) / tavelo);
  return 0;
}
