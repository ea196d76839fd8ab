#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "download/disk.h"
#include "download/macos_machine.h"
#include "download/notify.h"
#include "download/queue.h"
#include "net/client.h"
#include "net/endpoints.h"
#include "project/release.h"
#include "runtime/poisonable.h"
#include "runtime/result.h"
#include "runtime/tasks.h"
#include "store/storage.h"

namespace download {

class PartialFile;
struct Attempt;

using Clock = std::chrono::steady_clock;

// The release that the details view confirmed for a repository within the approval window, or
// the window's refusal. Called with the storage lock held.
using ApprovedRelease = std::function<Result<Release>(std::string_view repo)>;

// Makes the approval window hold a fresh release of the repository before a resume: the
// release resolution for listed repositories, the recent entry or the public-release lookup
// for outside ones; answers their errors. Called without any lock held.
using ConfirmRelease = std::function<Status(std::string_view repo)>;

// The attempt of the self-update package: asked for a transfer of "@tavelo" instead of the
// catalog attempt, with the same inputs and outcome as `open_source`.
using UpdateAttempt = std::function<Attempt(const runtime::StopReceiver& stop, const Asset& source,
                                            Transfer& transfer, PartialFile& file)>;

// What the download machinery uses of the shared state. The shared state owns one and hands
// workers a counted reference to it (an aliasing pointer keeps the whole state alive).
struct Context {
  runtime::Poisonable<Storage>& storage;
  Queue& queue;
  const net::Client& client;  // the shared client
  const Endpoints& endpoints;
  const macos::Mac& mac;
  Notify notify;
  ApprovedRelease approved;
  ConfirmRelease confirm;
  UpdateAttempt update_attempt;  // none: the update package cannot be fetched
  Disk disk = Disk::real();
  std::function<Clock::time_point()> now = [] { return Clock::now(); };
  // Starts a worker's task; false when it cannot run (shutdown has begun, no thread).
  std::function<bool(std::function<void()>)> spawn = [](std::function<void()> task) {
    return runtime::spawn(std::move(task));
  };
};

// The stored record of one transfer, read under the storage lock (released on return).
Result<Transfer> read_transfer(Context& context, std::int64_t id);

}  // namespace download
