#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "download/macos_bundles.h"
#include "download/macos_machine.h"
#include "json/strict.h"
#include "runtime/poisonable.h"
#include "runtime/result.h"
#include "store/software_history.h"
#include "store/storage.h"

namespace software {

// The answer of `installed`: the found versions, the Homebrew-managed ones among them and the
// newest 100 software-history rows.
struct SoftwareInventory {
  macos::Versions versions;
  std::vector<std::string> managed;
  std::vector<ActionRecord> history;

  // {"versions", "managed", "history"} in this order.
  json::Ordered to_json() const;
};

// The `fullName` of each catalog app that has one as text, in catalog order.
std::vector<std::string> catalog_repositories(const Catalog& catalog);

// Scans for the catalog's applications and, where Homebrew is present, the cask table's
// repositories of the project index not listed yet (ignoring ASCII case). The storage lock is
// taken only to copy the names and to read the history, never during the scan. Fails with
// "数据暂时不可用" or the history query's error. Blocking; safe from any thread.
Result<SoftwareInventory> inventory(runtime::Poisonable<Storage>& storage, const macos::Mac& mac,
                                    std::string_view architecture);

}  // namespace software
