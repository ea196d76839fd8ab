// The verified copy of an update package (256 MiB) against `sha256sum` followed by `cp` of the
// same file, in the same run: three rounds each, alternating, best of each. Prints both times
// and the ratio peer / ours (goal: at least 0.8).

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "download/hasher.h"
#include "download/update_installer.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

// Runs the work once and returns the wall-clock seconds, so time spent waiting for the disk or a
// child process counts as well.
template <class Work>
double timed(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return Seconds(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  testkit::TempDir dir;
  const fs::path package = dir / "Tavelo-1.0.0-macos-arm64.dmg";
  const std::uint64_t size = 268'435'456;
  download::Hasher hasher = download::Hasher::sha256();
  {
    // The block around this stream closes it before any round starts, so the package is completely
    // written when it is first read.
    std::ofstream out(package, std::ios::binary);
    // The fixed seed gives the same bytes in every run.
    std::mt19937_64 random(7);
    std::string block(1 << 20, '\0');
    // 256 blocks of 1 MiB make exactly 268435456 bytes. The size must stay a multiple of the
    // block, or the file would outgrow release.size.
    for (std::uint64_t written = 0; written < size; written += block.size()) {
      for (auto& c : block) c = static_cast<char>(random());
      // Hashing the blocks as they are written gives the manifest's checksum without reading the
      // file again.
      hasher.update(block);
      out << block;
    }
  }
  update::Manifest release;
  release.version = "1.0.0";
  release.file = package.filename().string();
  release.size = size;
  release.sha256 = hasher.hex();
  const fs::path copies = dir / "copies";
  // Joined with && so that a failing step fails the whole command. The sync puts writing the copy
  // to disk into the peer's time.
  const std::string peer = "sha256sum '" + package.string() + "' > /dev/null && cp '" +
                           package.string() + "' '" + (dir / "peer.dmg").string() + "' && sync '" +
                           (dir / "peer.dmg").string() + "'";

  double ours = 1e9;
  double theirs = 1e9;
  for (int round = 0; round < 3; ++round) {
    // Clearing old copies here, and removing the peer's below, stays outside the timed part and
    // lets each round start without the copy of the one before.
    update::installer::clear_copies(copies);
    ours = std::min(ours, timed([&] {
                      auto copy = update::installer::verified_copy(package, release, copies);
                      if (!copy) {
                        std::cerr << copy.error() << '\n';
                        std::exit(1);
                      }
                    }));
    fs::remove(dir / "peer.dmg");
    theirs = std::min(theirs, timed([&] {
                        if (std::system(peer.c_str()) != 0) std::exit(1);
                      }));
  }
  std::cout << "verified copy of 256 MiB: " << ours << " s\n"
            << "sha256sum then cp (and sync): " << theirs << " s\n"
            << "ratio (peer / ours, goal >= 0.8): " << theirs / ours << '\n';
  return 0;
}
