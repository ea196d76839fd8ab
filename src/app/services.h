#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "net/endpoints.h"
#include "runtime/poisonable.h"
#include "runtime/result.h"
#include "store/storage.h"

namespace app {

// Hands a web address of the code host to the user's browser and waits until it is handed
// over; answers the opener's refusal or failure sentence.
using Opener = std::function<Status(const std::string& address)>;

// What the program around the core supplies: the real addresses of the outside hosts and
// the browser opener of this machine. Tests pass their own.
struct Host {
  Endpoints endpoints;
  Opener open_github;
};

// The one shared state of the running program, shared by reference count with every command
// and background task and kept until the process ends.
struct Services {
  Services(Storage opened, std::filesystem::path default_download_directory, Host host);

  runtime::Poisonable<Storage> storage;
  // Until the download queue exists, the default download folder is kept here.
  std::filesystem::path default_directory;
  Endpoints endpoints;
  Opener open_github;
};

}  // namespace app
