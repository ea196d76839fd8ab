#pragma once

#include <filesystem>
#include <string>

#include "runtime/result.h"
#include "store/setup_lists.h"

namespace setup_lists {

// The export document of a list: two-space indented JSON with the keys in sorted order and
// no line break at the end.
std::string export_document(const SetupList& list);

// Writes the list's export file into `folder` (created when missing) under the first free name
// "Tavelo-" + stem + suffix + ".json", never replacing a file; answers the written file's path
// as text (lossy where the folder's bytes are not UTF-8).
Result<std::string> export_file(const SetupList& list, const std::filesystem::path& folder);

}  // namespace setup_lists
