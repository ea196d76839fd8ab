#include "download/recover.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "download/partial.h"

namespace download {
namespace {

// The update package's partial files, named after the process that wrote them, belong to no
// later run: each regular file ".tavelo-" + digits + "-" + id + "-" + created + ".part" of the
// package's folder goes. A link of that name is removed itself, never followed.
void remove_package_partials(const Queue& queue, const Transfer& transfer) {
  const std::filesystem::path folder = folder_of(queue, transfer);
  const std::string tail =
      "-" + std::to_string(transfer.id) + "-" + std::to_string(transfer.created) + ".part";
  constexpr std::string_view head = ".tavelo-";
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return;
  for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
    if (error) return;
    const std::filesystem::path path = entries->path();
    const std::string name = path.filename().native();
    if (name.size() <= head.size() + tail.size() || !name.starts_with(head) ||
        !name.ends_with(tail))
      continue;
    const std::string_view digits =
        std::string_view(name).substr(head.size(), name.size() - head.size() - tail.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    struct stat facts;
    if (::lstat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode)) ::unlink(path.c_str());
  }
}

}  // namespace

Status recover(Storage& storage, const Queue& queue) {
  Result<std::vector<Transfer>> transfers = storage.history();
  if (!transfers) return std::move(transfers).take_error();
  for (Transfer& transfer : *transfers) {
    if (transfer.repo == "@tavelo") remove_package_partials(queue, transfer);
    if (transfer.attempt == 0) continue;
    if (transfer.status != transfer_status::paused && transfer.status != transfer_status::failed)
      continue;
    const std::uint64_t saved = saved_bytes(queue, transfer);
    if (saved == transfer.done) continue;
    transfer.done = saved;
    if (Status updated = storage.update(transfer, std::nullopt); !updated) return updated;
  }
  return {};
}

}  // namespace download
