/*
 * Keeps one entry for each transfer id, through which its worker can be stopped. `listen` creates
 * the entry, a pause or cancel uses up its sender, and `finish` erases it. In between, a further
 * cancel can only be noted, and the worker learns of it by asking with its serial.
 */
#include "download/queue.h"

#include <string>
#include <utility>

#include "runtime/tasks.h"
#include "store/lock.h"

namespace download {

Queue::Queue(std::filesystem::path default_directory)
    : default_directory_(std::move(default_directory)) {}

Result<std::uint64_t> Queue::listen(std::int64_t id, runtime::StopSender sender) {
  auto map = lock_storage(listeners_);
  if (!map) return std::move(map).take_error();
  // Tested under the lock that `close` holds while setting the flag: a worker is either refused
  // here or already in the map when `close` walks it.
  if (closed_) return fail(std::string(runtime::shutting_down));
  // Serials only grow, so a replaced worker cannot touch its successor: once serial 2 has replaced
  // 1, `finish(id, 1)` answers false and leaves the entry.
  const std::uint64_t serial = ++next_serial_;
  Listener& entry = (**map)[id];
  entry = Listener{serial, std::move(sender), false};
  return serial;
}

Status Queue::pause(std::int64_t id) {
  std::optional<runtime::StopSender> sender;
  {
    auto map = lock_storage(listeners_);
    if (!map) return std::move(map).take_error();
    const auto found = (**map).find(id);
    if (found != (**map).end()) sender = std::exchange(found->second.sender, std::nullopt);
  }
  if (!sender || !sender->send(Stop::Pause)) return fail("下载任务已结束");
  return {};
}

Result<bool> Queue::cancel(std::int64_t id) {
  auto map = lock_storage(listeners_);
  if (!map) return std::move(map).take_error();
  const auto found = (**map).find(id);
  if (found == (**map).end()) return false;
  Listener& entry = found->second;
  if (entry.sender) {
    entry.sender->send(Stop::Cancel);
    entry.sender.reset();
  } else {
    entry.cancel_noted = true;
  }
  return true;
}

void Queue::close() {
  auto map = listeners_.lock();
  // Set before the map is checked, so `closed()` turns true even when the map is unusable.
  closed_ = true;
  if (!map) return;
  for (auto& [id, entry] : **map) {
    if (entry.sender) entry.sender->send(Stop::Cancel);
    entry.sender.reset();
  }
}

Result<bool> Queue::cancel_noted(std::int64_t id, std::uint64_t serial) {
  auto map = lock_storage(listeners_);
  if (!map) return std::move(map).take_error();
  const auto found = (**map).find(id);
  return found != (**map).end() && found->second.serial == serial && found->second.cancel_noted;
}

Result<bool> Queue::finish(std::int64_t id, std::uint64_t serial) {
  auto map = lock_storage(listeners_);
  if (!map) return std::move(map).take_error();
  const auto found = (**map).find(id);
  if (found == (**map).end() || found->second.serial != serial) return false;
  const bool noted = found->second.cancel_noted;
  (**map).erase(found);
  return noted;
}

}  // namespace download
