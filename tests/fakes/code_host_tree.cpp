/*
 * Walks a folder on disk at each call and writes what it finds as a JSON tree listing, in the
 * directory iterator's order, which is unspecified.
 */
#include "fakes/code_host_tree.h"

#include <nlohmann/json.hpp>

namespace fakes {

std::string tree_listing(const std::filesystem::path& folder, bool truncated) {
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    nlohmann::ordered_json entry;
    // The iterator's paths begin with `folder`, so with folder "t" the file "t/a/b.md" becomes
    // "a/b.md".
    entry["path"] = item.path().lexically_relative(folder).generic_string();
    if (item.is_directory()) {
      entry["mode"] = "040000";
      entry["type"] = "tree";
    } else {
      entry["mode"] = "100644";
      entry["type"] = "blob";
      entry["size"] = item.file_size();
    }
    entries.push_back(entry);
  }
  nlohmann::ordered_json listing;
  listing["sha"] = "0000000000000000000000000000000000000000";
  listing["tree"] = entries;
  listing["truncated"] = truncated;
  return listing.dump();
}

}  // namespace fakes
