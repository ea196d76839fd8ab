/*
 * Looks up embedded files and page policy hashes by binary search in sorted static tables,
 * decompressing a file's data on each request for it.
 */
#include "host/asset_table.h"

#include <algorithm>

#include "host/brotli.h"

namespace host {

const Asset* AssetTable::find(std::string_view key) const {
  const auto it = std::lower_bound(
      entries_.begin(), entries_.end(), key,
      [](const Asset& asset, std::string_view wanted) { return asset.key < wanted; });
  // The search gives the first key not less than the wanted one, which may be a different key.
  if (it == entries_.end() || it->key != key) return nullptr;
  return &*it;
}

std::optional<std::string> AssetTable::get(std::string_view key) const {
  const Asset* asset = find(key);
  if (asset == nullptr) return std::nullopt;
  return brotli_decompress(asset->data);
}

std::vector<std::string_view> AssetTable::hashes_for(std::string_view page) const {
  std::vector<std::string_view> hashes(script_hashes_.begin(), script_hashes_.end());
  // A page without an entry of its own still gets the global hashes. The returned views point into
  // the table's data.
  const auto it = std::lower_bound(
      pages_.begin(), pages_.end(), page,
      [](const PageHashes& entry, std::string_view wanted) { return entry.page < wanted; });
  if (it != pages_.end() && it->page == page)
    hashes.insert(hashes.end(), it->hashes.begin(), it->hashes.end());
  return hashes;
}

}  // namespace host
