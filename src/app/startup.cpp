/*
 * Gathers what the interface needs at start-up and writes it as one JSON text. `startup` reads
 * everything under a single hold of the storage lock and gives up at the first failed read, so no
 * partial payload is answered. `Startup::to_json` then works on the payload alone and needs no
 * lock. It splices in the texts that are already JSON instead of parsing and writing them again.
 */
#include "app/startup.h"

#include <string>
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

std::string Startup::to_json() const {
  const std::string written_charts = json::write(charts::to_json(charts));
  json::Ordered rest = json::Ordered::object();
  rest["saved"] = saved;
  json::Ordered records = json::Ordered::array();
  for (const auto& transfer : history) records.push_back(transfer.to_json());
  rest["history"] = std::move(records);
  rest["machine"] = machine.to_json();
  const std::string written = json::write(rest);
  // `rest` is an object with members, so its text opens with '{' and goes on with a member.
  std::string out = "{\"catalog\":";
  // The fixed pieces add 33 bytes and the dropped brace saves one, so 40 spare bytes cover them
  // without another allocation.
  out.reserve(catalog->size() + written_charts.size() + monthly.size() + written.size() + 40);
  // The pointer must be set by now; `startup` fills it from storage.
  out += *catalog;
  out += ",\"charts\":";
  out += written_charts;
  out += ",\"monthly\":";
  out += monthly;
  out += ',';
  // Here 1 is a start position, not a length: {"saved":[]} would be appended as "saved":[]}
  // without its first brace. The remaining last brace closes the whole object.
  out.append(written, 1);
  return out;
}

Result<Startup> startup(Services& services) {
  auto held = lock_storage(services.storage);
  if (!held) return std::move(held).take_error();
  Storage& storage = **held;

  Startup payload;
  payload.catalog = storage.catalog_text;
  payload.charts = Charts::cached(storage.connection);
  payload.monthly = Monthly::cached_json(storage.connection);

  auto saved = storage.saved();
  if (!saved) return std::move(saved).take_error();
  payload.saved = std::move(*saved);

  auto history = storage.history();
  if (!history) return std::move(history).take_error();
  payload.history = std::move(*history);

  payload.machine.arch = std::string(services.architecture.get());
  // The architecture must be filled in before this loop, as the package table is chosen by it.
  for (const auto& [repo, cask] : macos::packages(services.mac, payload.machine.arch)) {
    payload.machine.packages[repo] = cask;
  }

  const auto& default_directory = services.downloads.default_directory();
  // The default folder is passed in for the lookup and is also sent separately below, so the
  // interface gets both paths.
  auto directory = storage.download_directory(default_directory);
  if (!directory) return std::move(directory).take_error();
  payload.machine.directory = text::path_text(*directory);
  payload.machine.default_directory = text::path_text(default_directory);
  return payload;
}

}  // namespace app
