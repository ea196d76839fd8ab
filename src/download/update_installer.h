#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "download/macos_machine.h"
#include "runtime/result.h"
#include "store/storage.h"
#include "store/update_manifest.h"

// The installation of a downloaded update package.
namespace update::installer {

// The finished package of the remembered release and a copy of that release.
struct Prepared {
  std::filesystem::path path;
  Manifest release;
};

// Proves, under the storage lock, that nothing is installing or downloading and that the
// transfer is the finished package of the remembered release in its own folder; then marks the
// installation busy. A refusal changes nothing.
Result<Prepared> prepare(Storage& storage, const std::filesystem::path& default_folder,
                         std::int64_t id);

// Whether the path's last component is the release's file name or one of its collision names
// "stem (N).ext" (N from 1 to 999 without leading zeros; ext "dmg" or "exe").
bool package_name(const std::filesystem::path& path, std::string_view file);

// Copies the package into a new folder of its own (mode 0700) inside `copies`, hashing every
// block on the way, and answers the copy's path once its bytes are synced and proven to be the
// release's. The package is opened without following a link and without waiting, so a link, a
// FIFO or a file changed after the download is refused. On any failure nothing of the copy is
// left. Blocking.
Result<std::filesystem::path> verified_copy(const std::filesystem::path& path,
                                            const Manifest& release,
                                            const std::filesystem::path& copies);

// Verifies and copies the package, then hands the copy to the system opener; the copy's folder
// is removed when the opener fails. Blocking.
Status install(const macos::Mac& mac, const std::filesystem::path& path, const Manifest& release,
               const std::filesystem::path& copies);

// Removes every copy left in `copies` by an earlier run, and makes sure the folder exists
// with mode 0700.
void clear_copies(const std::filesystem::path& copies);

}  // namespace update::installer
