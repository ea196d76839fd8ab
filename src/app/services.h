#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "ai/translator.h"
#include "download/context.h"
#include "download/macos_architecture.h"
#include "download/macos_machine.h"
#include "download/notify.h"
#include "download/queue.h"
#include "net/client.h"
#include "net/endpoints.h"
#include "net/net_config.h"
#include "platform/file_lock.h"
#include "platform/folder_picker.h"
#include "project/approvals.h"
#include "runtime/permit.h"
#include "runtime/poisonable.h"
#include "runtime/result.h"
#include "runtime/tasks.h"
#include "runtime/wall_clock.h"
#include "store/catalog.h"
#include "store/storage.h"

namespace app {

// Hands a web address of the code host to the user's browser and waits until it is handed
// over; answers the opener's refusal or failure sentence.
using Opener = std::function<Status(const std::string& address)>;

// What the program around the core supplies: the real addresses of the outside hosts, the
// network they are reached through, the programs and folders of this machine, and the window
// host's event delivery. Tests pass their own.
struct Host {
  Endpoints endpoints;
  net::NetConfig network;
  macos::Mac mac;
  download::Emit emit;
  // Empty: the machine's own opener (`macos::open_github`).
  Opener open_github;
  // The system's folder picker, attached to the program's window. Empty: every pick is
  // cancelled.
  platform::FolderPicker pick_folder;
  // The monotonic clock that the approval window and the progress events count by. Empty: the
  // steady clock.
  release::Clock clock;
  // The wall clock that the star chart, the monthly list and other stored times read. Empty:
  // the system's.
  runtime::WallClock wall_clock;
  // Time-outs of the AI and translation clients: connecting, a whole AI exchange, a whole
  // translation request.
  net::Duration connect_timeout{10'000};
  net::Duration ai_timeout{90'000};
  net::Duration translation_timeout{100'000};
  // Ends the program after a successful update installation has answered: the window host
  // queues the end behind the answer. Empty: the program goes on.
  std::function<void()> quit;
};

// The one shared state of the running program, shared by reference count with every command
// and background task. Its tasks run on its own pool; `shutdown` ends them all, and the last
// reference releases the fields in reverse declaration order.
struct Services {
  // Takes the library's lock (the file `database` + ".lock", held until the shared state
  // goes), then opens the library at `database` (created when missing) with the built-in
  // data and builds the shared state in this order: storage, download queue and the recovery
  // of interrupted transfers, shared client, approvals, locks, translator, notifier. Answers the
  // first failure's text; what was built is released with it. The built-in texts must outlive the
  // shared state.
  static Result<std::shared_ptr<Services>> open(const std::filesystem::path& database,
                                                std::filesystem::path default_directory,
                                                const catalog::Builtin& builtin, Host host);

  // `host.network.stop` is the token of `closing`, so every client built from it ends its
  // requests at shutdown.
  Services(platform::FileLock held, std::stop_source closing, Storage opened,
           net::Client shared_client, net::Client translation_client,
           std::filesystem::path default_download_directory, const catalog::Builtin& builtin,
           Host host);
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;
  // Shuts down.
  ~Services();

  // Refuses new commands and workers and ends what runs, then waits for every task: download
  // workers stop without writing their transfer or announcing it, as at a process exit, so
  // the next start's recovery marks them interrupted and keeps their partial files; requests
  // in flight end at once. Later calls wait for the first one. Safe from any thread but the
  // tasks' own.
  void shutdown();
  // Whether shutdown has begun. Safe from any thread.
  bool closing() const { return closing_.stop_requested(); }

  // The current download folder: the stored setting, else the default folder. It is neither
  // tested nor created here.
  Result<std::filesystem::path> download_directory();

  platform::FileLock library_lock;  // released last
  std::stop_source closing_;
  runtime::Poisonable<Storage> storage;
  net::Client client;           // for the code host's API, raw-file and web hosts
  release::Approvals approved;  // the releases the user was shown, empty at start
  // Holds the default download folder: the user's Downloads folder joined with "Tavelo".
  download::Queue downloads;
  runtime::OnePermit operation;        // tried, never waited for
  runtime::OnePermit charts_lock;      // a second chart refresh waits its turn
  runtime::OnePermit monthly_lock;     // a second monthly refresh waits its turn
  translation::Translator translator;  // a second translation waits its turn
  download::Notify notify;

  Endpoints endpoints;
  net::NetConfig network;
  macos::Mac mac;
  macos::ArchitectureCell architecture;  // worked out on first use
  Opener open_github;
  platform::FolderPicker pick_folder;
  release::Clock clock;
  runtime::WallClock wall_clock;  // whole Unix seconds
  net::Duration connect_timeout;
  net::Duration ai_timeout;
  catalog::Builtin builtin;    // the data the library was opened with, for the catalog sync
  std::function<void()> quit;  // never empty
  // The verified copies of update packages that the system opener is handed: a folder of the
  // application-data folder, emptied at every start.
  std::filesystem::path update_copies;

  // What the download machinery uses of the fields above. Workers hold it through an aliasing
  // pointer (`download_context_of`), which keeps the whole shared state alive.
  download::Context download_context;

  runtime::Pool tasks;  // commands that run asynchronously and download workers
};

// The download context of the shared state, sharing its reference count.
std::shared_ptr<download::Context> download_context_of(const std::shared_ptr<Services>& services);

}  // namespace app
