#include "app/services.h"

#include <utility>

#include "store/lock.h"

namespace app {

Result<std::shared_ptr<Services>> Services::open(const std::filesystem::path& database,
                                                 std::filesystem::path default_directory,
                                                 const catalog::Builtin& builtin, Host host) {
  auto storage = Storage::open_file(database, builtin);
  if (!storage) return std::move(storage).take_error();
  return std::make_shared<Services>(std::move(*storage), std::move(default_directory),
                                    std::move(host));
}

Services::Services(Storage opened, std::filesystem::path default_download_directory, Host host)
    : storage(std::move(opened)),
      default_directory(std::move(default_download_directory)),
      notify(std::move(host.emit)),
      endpoints(std::move(host.endpoints)),
      open_github(std::move(host.open_github)) {}

Result<std::filesystem::path> Services::download_directory() {
  auto held = lock_storage(storage);
  if (!held) return std::move(held).take_error();
  return (*held)->download_directory(default_directory);
}

}  // namespace app
