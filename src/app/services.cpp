/*
 * Builds the shared state, connects its parts and takes it down again. `open` does the steps that
 * can fail and hands the finished parts to the constructor, which fills in defaults for empty host
 * functions and ties the download context to the fields. Shutdown works through the download
 * queue, the requests and the tasks in that order, and the destructor relies on it before any
 * field goes away.
 */
#include "app/services.h"

#include <chrono>
#include <utility>

#include "ai/translation_service.h"
#include "app/release_context.h"
#include "app/version.h"
#include "download/macos_open.h"
#include "download/recover.h"
#include "download/update_installer.h"
#include "download/update_legs.h"
#include "project/http_client.h"
#include "store/lock.h"

namespace app {

Result<std::shared_ptr<Services>> Services::open(const std::filesystem::path& database,
                                                 std::filesystem::path default_directory,
                                                 const catalog::Builtin& builtin, Host host) {
  // Taken before the database is opened, so a process that is refused the lock neither opens the
  // library nor runs the recovery on transfers of the one that holds it. For `library.db` the lock
  // file is `library.db.lock`.
  auto held = platform::FileLock::take(database.string() + ".lock");
  if (!held) return std::move(held).take_error();
  auto storage = Storage::open_file(database, builtin);
  if (!storage) return std::move(storage).take_error();
  // The queue is still empty here, so the shared one built below, on the same folder, is
  // the same queue.
  if (auto recovered = download::recover(*storage, download::Queue(default_directory));
      !recovered) {
    return std::move(recovered).take_error();
  }
  std::stop_source closing;
  // Has to be set before the clients are built, since they take their stop token from this
  // configuration. Moving `closing` into the state later does not break the tie: the token stays
  // with the same stop state.
  host.network.stop = closing.get_token();
  auto shared_client = release::client(host.endpoints, host.network, user_agent);
  if (!shared_client) return std::move(shared_client).take_error();
  // Translation gets a client of its own because its time-outs differ from those of the shared
  // one.
  auto translation_client = translation::client({.network = host.network,
                                                 .connect_timeout = host.connect_timeout,
                                                 .timeout = host.translation_timeout});
  if (!translation_client) return std::move(translation_client).take_error();
  // The steps that report errors are done by now. An early return above releases whatever was
  // already built, the file lock included.
  auto services = std::make_shared<Services>(
      std::move(*held), std::move(closing), std::move(*storage), std::move(*shared_client),
      std::move(*translation_client), std::move(default_directory), builtin, std::move(host));
  // Set before the cleanup that reads it, and cleared before anyone else holds the state, so no
  // copy made in this run can be lost. For `/a/library.db` the folder is `/a/update-copies`.
  services->update_copies = database.parent_path() / "update-copies";
  update::installer::clear_copies(services->update_copies);
  return services;
}

// Fields are initialised in the order the class declares them, so one may read only those declared
// before it: `architecture` needs `mac`, and the context needs most of the others. `tasks` comes
// after the context, so the spawn function must not run during construction; it only stores
// `this`. Those stored pointers also rule out copying the object. `host` is emptied piece by
// piece, so the body below tests the members instead.
Services::Services(platform::FileLock held, std::stop_source closing, Storage opened,
                   net::Client shared_client, net::Client translation_client,
                   std::filesystem::path default_download_directory,
                   const catalog::Builtin& builtin_data, Host host)
    : library_lock(std::move(held)),
      closing_(std::move(closing)),
      storage(std::move(opened)),
      client(std::move(shared_client)),
      downloads(std::move(default_download_directory)),
      translator(std::move(translation_client)),
      notify(download::notifier(std::move(host.emit))),
      endpoints(std::move(host.endpoints)),
      network(std::move(host.network)),
      mac(std::move(host.mac)),
      architecture(mac),
      open_github(std::move(host.open_github)),
      pick_folder(std::move(host.pick_folder)),
      clock(host.clock ? std::move(host.clock) : [] { return std::chrono::steady_clock::now(); }),
      wall_clock(host.wall_clock ? std::move(host.wall_clock)
                                 : runtime::WallClock(runtime::system_seconds)),
      connect_timeout(host.connect_timeout),
      ai_timeout(host.ai_timeout),
      builtin(builtin_data),
      quit(host.quit ? std::move(host.quit) : [] {}),
      download_context{
          .storage = storage,
          .queue = downloads,
          .client = client,
          .endpoints = endpoints,
          .mac = mac,
          .notify = notify,
          .approved =
              [this](std::string_view repo) { return release::approved(approved, repo, clock()); },
          .confirm = [this](std::string_view repo) { return confirm_release(*this, repo); },
          .update_attempt = update::package_attempt(endpoints, network, notify, clock),
          .disk = download::Disk::real(),
          .now = clock,
          .spawn = [this](std::function<void()> task) { return tasks.spawn(std::move(task)); },
      } {
  // The replacement captures copies of the machine and the endpoints, so it does not depend on
  // this object's lifetime.
  if (!open_github) {
    open_github = [mac = mac, endpoints = endpoints](const std::string& address) {
      return macos::open_github(mac, endpoints, address);
    };
  }
  // An empty optional means a cancelled pick, so callers can call the picker without testing
  // whether the host gave one.
  if (!pick_folder) {
    pick_folder = [](std::string_view, const std::optional<std::filesystem::path>&) {
      return std::optional<std::filesystem::path>();
    };
  }
}

// The wait for the tasks has to happen here, while the fields they use still exist. The fields
// then go in reverse order of declaration, the library lock last.
Services::~Services() {
  shutdown();
}

void Services::shutdown() {
  // First the workers, so that none reads the requests' end as a failure of its own.
  downloads.close();
  // From here `closing` is true and `invoke` turns new commands away, while requests in flight are
  // told to end.
  closing_.request_stop();
  // Comes last because it waits: with their requests already stopped, the tasks need not run into
  // their time-outs first.
  tasks.close();
}

Result<std::filesystem::path> Services::download_directory() {
  // Takes the storage lock itself, so a caller must not hold it already.
  auto held = lock_storage(storage);
  if (!held) return std::move(held).take_error();
  return (*held)->download_directory(downloads.default_directory());
}

std::shared_ptr<download::Context> download_context_of(const std::shared_ptr<Services>& services) {
  // The pointer leads to a field but counts as a reference to the whole state: if the caller held
  // the only one, the count goes from 1 to 2, and the state lives until both are gone.
  return std::shared_ptr<download::Context>(services, &services->download_context);
}

}  // namespace app
