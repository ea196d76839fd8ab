// Icon thumbnails of drawn PNG, JPEG, WebP and BMP files from 128 to 2048 pixels, with and
// without alpha, through `monthly::icons::thumbnail` on one thread, against ImageMagick's
// `mogrify -format webp -filter Triangle -resize 96x96 -define webp:lossless=true` on the same
// files in the same run (one thread, one call per file). Each side reads its file and writes
// its WebP; the best of a few rounds counts. Prints the throughputs, their ratio and the
// ratio of the output sizes. `bench/setup.sh` installs ImageMagick.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "monthly/icons/pictures.h"
#include "monthly/icons/thumbnail.h"
#include "platform/process.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;
using Clock = std::chrono::steady_clock;

constexpr int rounds = 3;
const fs::path mogrify = "/usr/bin/mogrify";

// An icon-like drawing: a gradient disc with a ring and a few bars; with alpha the ground is
// transparent and the disc's edge soft, without it the ground is an opaque gradient.
pictures::Image drawn(std::uint32_t side, bool alpha) {
  pictures::Image image = pictures::solid(side, side, {0, 0, 0, 0});
  const double centre = side / 2.0;
  const double radius = side * 0.42;
  for (std::uint32_t y = 0; y < side; ++y) {
    for (std::uint32_t x = 0; x < side; ++x) {
      // The half moves the sample to the pixel's middle, so the disc lies symmetric in the
      // picture.
      const double dx = x + 0.5 - centre;
      const double dy = y + 0.5 - centre;
      const double distance = std::sqrt(dx * dx + dy * dy);
      // Coverage of the pixel by the disc: 1 well inside, 0 outside, 0.5 exactly on the radius, so
      // the soft edge is one pixel wide at every size.
      const double edge = std::clamp(radius - distance + 0.5, 0.0, 1.0);
      const auto shade = static_cast<std::uint8_t>(255.0 * x / side);
      const auto tone = static_cast<std::uint8_t>(255.0 * y / side);
      pictures::Rgba colour{shade, static_cast<std::uint8_t>(90 + tone / 3),
                            static_cast<std::uint8_t>(255 - tone), 255};
      // At side 128 the ring lies about 32.3 pixels from the centre and reaches 4 pixels to either
      // side.
      if (std::abs(distance - radius * 0.6) < side / 32.0) colour = {250, 250, 240, 255};
      // At side 128 a bar 2 pixels wide starts every 16 pixels. Bars end at 0.21 of the side,
      // short of the ring's inner edge at about 0.22, so the two never overlap.
      if (x % (side / 8) < side / 64 && distance < radius * 0.5) colour = {30, 30, 40, 255};
      if (edge < 1.0) {
        const pictures::Rgba ground{static_cast<std::uint8_t>(tone / 2),
                                    static_cast<std::uint8_t>(shade / 2), 60, 255};
        if (alpha) {
          // Only alpha changes here: the colour under a transparent pixel stays that of the
          // gradient. An edge of 0.5 gives alpha 128.
          colour[3] = static_cast<std::uint8_t>(std::lround(edge * 255));
        } else {
          for (int c = 0; c < 3; ++c) {
            // Mixes disc and ground by coverage: a channel of 200 over 40 at edge 0.25 becomes 50
            // + 30 = 80.
            colour[c] =
                static_cast<std::uint8_t>(std::lround(colour[c] * edge + ground[c] * (1 - edge)));
          }
        }
      }
      pictures::set(image, x, y, colour);
    }
  }
  return image;
}

struct Sample {
  std::string name;
  fs::path file;
  std::size_t bytes = 0;
};

struct Side {
  // Starts far above any real time so that the first round replaces it; a Side used as a running
  // sum has to be set to zero first.
  double seconds = 1e9;    // the best round over all samples
  std::size_t output = 0;  // bytes of all the WebP files
};

// Reading, converting and writing all lie inside the timed span, to match what a mogrify call
// does. A refused picture ends the program, because a round with a file left out would look faster
// than it was.
Side ours(const std::vector<Sample>& samples, const fs::path& out) {
  Side best;
  for (int round = 0; round < rounds; ++round) {
    std::size_t output = 0;
    const auto began = Clock::now();
    for (const auto& sample : samples) {
      const std::string bytes = testkit::read_file(sample.file);
      const auto webp = monthly::icons::thumbnail(bytes);
      if (!webp) {
        std::fprintf(stderr, "refused: %s\n", sample.name.c_str());
        std::exit(1);
      }
      testkit::write_file(out / (sample.file.stem().string() + ".webp"), *webp);
      output += webp->size();
    }
    best.seconds = std::min(best.seconds, Seconds(Clock::now() - began).count());
    // The size comes from the last round, whichever round was the fastest.
    best.output = output;
  }
  return best;
}

// Starts one process per file, so the time includes mogrify's start-up as well as its conversion;
// this weighs most on the small pictures.
Side theirs(const std::vector<Sample>& samples, const fs::path& out) {
  Side best;
  for (int round = 0; round < rounds; ++round) {
    std::size_t output = 0;
    const auto began = Clock::now();
    for (const auto& sample : samples) {
      // The -path option sends results to the output folder; without it a WebP input would be
      // overwritten by its own thumbnail and the next round would read that instead.
      const auto done = platform::run_and_wait(
          mogrify,
          {"-limit", "thread", "1", "-path", out.string(), "-format", "webp", "-filter", "Triangle",
           "-resize", "96x96", "-define", "webp:lossless=true", sample.file.string()});
      if (!done.succeeded()) {
        std::fprintf(stderr, "mogrify failed on %s\n", sample.name.c_str());
        std::exit(1);
      }
      // Finds the result by the input's stem, the name mogrify gives it once the extension is
      // replaced.
      output += fs::file_size(out / (sample.file.stem().string() + ".webp"));
    }
    best.seconds = std::min(best.seconds, Seconds(Clock::now() - began).count());
    best.output = output;
  }
  return best;
}

// Speed is their time over ours, so above 1 means ours is faster: one picture in 0.002 s against
// 0.010 s prints 500.0, 100.0 and 5.00x. Size is our bytes over theirs, so below 1 means ours is
// smaller.
void report(const std::string& label, const std::vector<Sample>& samples, const Side& us,
            const Side& them) {
  const double count = static_cast<double>(samples.size());
  std::printf("%-22s %9.1f %9.1f %7.2fx %9zu %9zu %7.2f\n", label.c_str(), count / us.seconds,
              count / them.seconds, them.seconds / us.seconds, us.output, them.output,
              static_cast<double>(us.output) / static_cast<double>(them.output));
}

}  // namespace

int main() {
  if (!fs::exists(mogrify)) {
    std::fprintf(stderr, "%s is missing: run bench/setup.sh first\n", mogrify.c_str());
    return 1;
  }
  setenv("MAGICK_THREAD_LIMIT", "1", 1);
  setenv("OMP_NUM_THREADS", "1", 1);
  testkit::TempDir folder;
  const fs::path in = folder / "in";
  const fs::path mine = folder / "ours";
  const fs::path magick = folder / "mogrify";
  for (const auto& dir : {in, mine, magick}) fs::create_directories(dir);

  struct Kind {
    std::string format;
    bool alpha;
  };
  // JPEG appears only as opaque because the format carries no alpha channel.
  const std::vector<Kind> kinds = {{"png", true},   {"png", false}, {"jpeg", false}, {"webp", true},
                                   {"webp", false}, {"bmp", true},  {"bmp", false}};
  const std::uint32_t sides[] = {128, 256, 512, 1024, 2048};

  std::printf("%-22s %9s %9s %8s %9s %9s %7s\n", "pictures", "ours/s", "magick/s", "speed",
              "our bytes", "its bytes", "size");
  std::vector<Sample> all;
  Side total_us;
  Side total_them;
  // The default of 1e9 suits a minimum, not a sum, and would swamp the totals.
  total_us.seconds = total_them.seconds = 0;
  for (const auto& kind : kinds) {
    for (const std::uint32_t side : sides) {
      const auto image = drawn(side, kind.alpha);
      std::string bytes;
      std::string extension = kind.format;
      if (kind.format == "png")
        bytes = pictures::png(image, kind.alpha ? pictures::PngKind::rgba : pictures::PngKind::rgb);
      if (kind.format == "jpeg") bytes = pictures::jpeg(image), extension = "jpg";
      if (kind.format == "webp") bytes = pictures::webp(image, true);
      if (kind.format == "bmp") bytes = pictures::bmp(image, kind.alpha ? 32 : 24);
      // The format is part of the name because outputs keep only the stem: png-opaque-128 and
      // bmp-opaque-128 would otherwise write to the same WebP file.
      const std::string name =
          kind.format + (kind.alpha ? "-alpha-" : "-opaque-") + std::to_string(side);
      Sample sample{name, in / (name + "." + extension), bytes.size()};
      testkit::write_file(sample.file, bytes);
      // Each picture is measured alone, so its best round is picked independently of the others,
      // and the totals add up these best times.
      const std::vector<Sample> one = {sample};
      const Side us = ours(one, mine);
      const Side them = theirs(one, magick);
      report(name, one, us, them);
      total_us.seconds += us.seconds;
      total_us.output += us.output;
      total_them.seconds += them.seconds;
      total_them.output += them.output;
      all.push_back(sample);
    }
  }
  // The list serves here for its count alone: 7 kinds at 5 sizes make 35 pictures, divided by the
  // summed times.
  report("all", all, total_us, total_them);
  // The goal is printed for the reader to compare; missing it does not change the exit code.
  std::printf("goal: speed >= 1.20x, size <= 1.10\n");
  return 0;
}
