#pragma once

#include <memory>
#include <string>
#include <vector>

#include "json/strict.h"
#include "monthly/charts.h"
#include "monthly/monthly.h"
#include "runtime/result.h"
#include "store/catalog.h"
#include "store/transfer.h"

namespace app {

struct Services;

// Facts about this machine that the interface builds its views with.
struct Machine {
  std::string platform = "macos";                    // this program always sends "macos"
  std::string arch;                                  // "ARM64" on Apple silicon, else "x64"
  json::Ordered packages = json::Ordered::object();  // repository to Homebrew cask, sorted
  std::string directory;                             // the download folder in use
  std::string default_directory;                     // the Downloads folder joined with "Tavelo"

  // The keys "platform", "arch", "packages", "directory", "defaultDirectory" in this order.
  json::Ordered to_json() const;
};

// The answer of `startup`: one consistent view of the library, gathered in one hold of the
// storage lock.
struct Startup {
  std::shared_ptr<const std::string> catalog;  // the working catalog's compact JSON
  Charts charts;
  std::string monthly;  // the monthly list's compact JSON
  std::vector<std::string> saved;
  std::vector<Transfer> history;
  Machine machine;

  // Compact JSON with the keys "catalog", "charts", "monthly", "saved", "history", "machine"
  // in this order; the catalog's and the monthly list's texts go in as they are.
  std::string to_json() const;
};

// Builds the start-up payload; answers "数据暂时不可用" or a database error text.
Result<Startup> startup(Services& services);

}  // namespace app
