/*
 * Runs download::recover over a folder of look-alike partial files and checks that it deletes the
 * regular files named ".tavelo-", digits, then the id and creation time of a stored transfer, and
 * leaves the near misses alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "download/queue.h"
#include "download/recover.h"
#include "store/fixtures/library.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

TEST(RecoverPackage, PartialsOfEarlierRunsGoAndNothingElse) {
  fixtures::Library library;
  Storage storage = library.open();
  const fs::path folder = library.folder / "Downloads";
  fs::create_directories(folder);
  download::Queue queue(folder);
  auto package =
      storage.add_transfer("@tavelo", "Tavelo-1.0.0-macos-arm64.dmg", 2048, std::nullopt);
  ASSERT_TRUE(package.ok()) << package.error();
  const std::string tail =
      "-" + std::to_string(package->id) + "-" + std::to_string(package->created) + ".part";
  const fs::path gone1 = folder / (".tavelo-4242" + tail);
  const fs::path gone2 = folder / (".tavelo-7" + tail);
  // One step in the id is enough to keep a file: for id 1 the files to go have "-1-" before the
  // creation time, this one has "-2-".
  const fs::path other_id = folder / (".tavelo-4242-" + std::to_string(package->id + 1) + "-" +
                                      std::to_string(package->created) + ".part");
  const fs::path no_digits = folder / (".tavelo-x1" + tail);
  // This name and folder_named match the pattern in full, so the file type alone, a link here and
  // a directory there, must save them.
  const fs::path linked = folder / (".tavelo-99" + tail);
  const fs::path outside = library.folder / "outside.dmg";
  const fs::path folder_named = folder / (".tavelo-98" + tail);
  for (const fs::path& file : {gone1, gone2, other_id, no_digits, outside})
    testkit::write_file(file, "bytes");
  fs::create_symlink(outside, linked);
  fs::create_directory(folder_named);

  ASSERT_TRUE(download::recover(storage, queue).ok());
  EXPECT_FALSE(fs::exists(gone1));
  EXPECT_FALSE(fs::exists(gone2));
  EXPECT_TRUE(fs::exists(other_id));
  EXPECT_TRUE(fs::exists(no_digits));
  EXPECT_TRUE(fs::is_symlink(linked)) << "a link is never followed or removed";
  EXPECT_EQ(testkit::read_file(outside), "bytes");
  EXPECT_TRUE(fs::is_directory(folder_named));
}

}  // namespace
