#pragma once

#include <filesystem>
#include <string>

namespace fakes {

// The code host's recursive tree listing of the files below `folder`, as its API writes it:
// "100644" and the size for each file, "040000" without a size for each folder, paths relative
// to `folder` with "/", and `truncated` as asked.
std::string tree_listing(const std::filesystem::path& folder, bool truncated = false);

}  // namespace fakes
