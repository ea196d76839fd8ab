#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

#include "runtime/poisonable.h"
#include "runtime/result.h"
#include "runtime/semaphore.h"
#include "runtime/stop.h"

namespace download {

using runtime::Stop;

// The download queue: the default download folder, two permits for transfers that move data,
// and the stop senders of the transfers whose worker may still be listening. Safe from any
// thread; its map has its own lock, which is never held together with the storage lock.
class Queue {
 public:
  explicit Queue(std::filesystem::path default_directory);
  Queue(const Queue&) = delete;
  Queue& operator=(const Queue&) = delete;

  const std::filesystem::path& default_directory() const { return default_directory_; }
  runtime::Semaphore& permits() { return permits_; }

  // Stores the sender of a new worker under the transfer's id, dropping one stored before
  // (whose worker then reads a cancel); answers the serial that names this worker's entry.
  Result<std::uint64_t> listen(std::int64_t id, runtime::StopSender sender);
  // Takes the sender out and sends a pause after the map is unlocked; "下载任务已结束" when
  // no worker listens. The entry stays until its worker ends, so a later cancel still finds it.
  Status pause(std::int64_t id);
  // Stops the listening worker with a cancel, sent while the map is locked; for a worker that
  // is already stopping on a pause, notes the cancel for it to apply. False when no worker
  // has an entry.
  Result<bool> cancel(std::int64_t id);
  // Whether a cancel was noted for that worker's entry after its pause.
  Result<bool> cancel_noted(std::int64_t id, std::uint64_t serial);
  // Refuses new workers and stops every listening one with a cancel; a worker stopped this way
  // ends without writing its transfer or announcing it, as at a process exit, so the next
  // start's recovery finds the transfer interrupted with its partial file.
  void close();
  bool closed() const { return closed_; }
  // Removes that worker's entry (an entry of a newer worker stays) and answers whether a
  // cancel was noted for it.
  Result<bool> finish(std::int64_t id, std::uint64_t serial);

 private:
  struct Listener {
    std::uint64_t serial = 0;
    std::optional<runtime::StopSender> sender;  // none once a pause or cancel took it
    bool cancel_noted = false;
  };

  std::filesystem::path default_directory_;
  runtime::Semaphore permits_{2};
  runtime::Poisonable<std::map<std::int64_t, Listener>> listeners_;
  std::uint64_t next_serial_ = 0;     // guarded by the map's lock
  std::atomic<bool> closed_ = false;  // set under the map's lock
};

}  // namespace download
