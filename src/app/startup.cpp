#include "app/startup.h"

#include <utility>

#include "app/services.h"
#include "download/macos_homebrew.h"
#include "store/lock.h"
#include "text/lossy.h"

namespace app {
json::Ordered Machine::to_json() const {
  json::Ordered out = json::Ordered::object();
  out["platform"] = platform;
  out["arch"] = arch;
  out["packages"] = packages;
  out["directory"] = directory;
  out["defaultDirectory"] = default_directory;
  return out;
}

Result<json::Ordered> Startup::to_json() const {
  auto catalog_text = catalog.to_json();
  if (!catalog_text) return std::move(catalog_text).take_error();
  auto catalog_value = json::parse_ordered(*catalog_text);
  if (!catalog_value) return std::move(catalog_value).take_error();

  json::Ordered out = json::Ordered::object();
  out["catalog"] = std::move(*catalog_value);
  out["charts"] = charts::to_json(charts);
  out["monthly"] = monthly::to_json(monthly);
  out["saved"] = saved;
  json::Ordered records = json::Ordered::array();
  for (const auto& transfer : history) records.push_back(transfer.to_json());
  out["history"] = std::move(records);
  out["machine"] = machine.to_json();
  return out;
}

Result<Startup> startup(Services& services) {
  auto held = lock_storage(services.storage);
  if (!held) return std::move(held).take_error();
  Storage& storage = **held;

  Startup payload;
  payload.catalog = storage.catalog;
  payload.charts = Charts::cached(storage.connection);
  payload.monthly = Monthly::cached(storage.connection);

  auto saved = storage.saved();
  if (!saved) return std::move(saved).take_error();
  payload.saved = std::move(*saved);

  auto history = storage.history();
  if (!history) return std::move(history).take_error();
  payload.history = std::move(*history);

  payload.machine.arch = std::string(services.architecture.get());
  for (const auto& [repo, cask] : macos::packages(services.mac, payload.machine.arch)) {
    payload.machine.packages[repo] = cask;
  }

  const auto& default_directory = services.downloads.default_directory();
  auto directory = storage.download_directory(default_directory);
  if (!directory) return std::move(directory).take_error();
  payload.machine.directory = text::path_text(*directory);
  payload.machine.default_directory = text::path_text(default_directory);
  return payload;
}

}  // namespace app
