#pragma once

#include <filesystem>
#include <string_view>

#include "download/macos_machine.h"
#include "net/endpoints.h"
#include "runtime/result.h"

namespace macos {

// Each of these hands one item to the system opener (inheriting this process's streams) and
// blocks until the opener returns; only its start and exit status are judged.

// Opens a page of the code host's web site in the default browser. The address must begin with
// the web origin followed by "/" (byte for byte) and hold no NUL byte; anything else is refused
// before any program runs.
Status open_github(const Mac& mac, const Endpoints& endpoints, std::string_view address);

// Opens the update disk image; a path whose extension is not exactly "dmg" is refused.
Status launch_update(const Mac& mac, const std::filesystem::path& image);

// Shows an existing item given by an absolute path: selected in its folder with `select`,
// otherwise opened itself (a folder opens in a file-manager window).
Status reveal(const Mac& mac, const std::filesystem::path& path, bool select);

// The "file://" address of an absolute path, every byte outside the unreserved characters and
// "/" percent-encoded.
std::string file_address(const std::filesystem::path& path);

}  // namespace macos
