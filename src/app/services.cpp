#include "app/services.h"

#include <utility>

namespace app {

Services::Services(Storage opened, std::filesystem::path default_download_directory, Host host)
    : storage(std::move(opened)),
      default_directory(std::move(default_download_directory)),
      endpoints(std::move(host.endpoints)),
      open_github(std::move(host.open_github)) {}

}  // namespace app
