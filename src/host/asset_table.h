#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// One file of the built interface: its absolute key ("/index.html") and its Brotli data.
struct Asset {
  std::string_view key;
  std::span<const unsigned char> data;
};

// The inline-script policy hashes of one page.
struct PageHashes {
  std::string_view page;
  std::span<const std::string_view> hashes;
};

// The embedded interface: constant data from build to exit. Entries and pages are sorted by
// key (byte order), so a lookup is a binary search over static data and building the value
// copies nothing. Safe from any thread.
class AssetTable {
 public:
  constexpr AssetTable(std::span<const Asset> entries,
                       std::span<const std::string_view> script_hashes,
                       std::span<const PageHashes> pages)
      : entries_(entries), script_hashes_(script_hashes), pages_(pages) {}

  // The entry with exactly this key (letter case included), or null.
  const Asset* find(std::string_view key) const;

  // The decompressed bytes of the entry, or nothing when it is missing or does not decompress.
  std::optional<std::string> get(std::string_view key) const;

  std::span<const Asset> entries() const { return entries_; }

  // The policy hashes of a page: the global script hashes, then the page's own.
  std::vector<std::string_view> hashes_for(std::string_view page) const;

 private:
  std::span<const Asset> entries_;
  std::span<const std::string_view> script_hashes_;
  std::span<const PageHashes> pages_;
};

// The table generated at build time from the interface's build output.
const AssetTable& embedded_assets();

}  // namespace host
