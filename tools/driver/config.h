#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "json/strict.h"
#include "runtime/result.h"

namespace driver {

// The five built-in data texts, read from files.
struct BuiltinTexts {
  std::string main;
  std::string windows;
  std::string github;
  std::string practical;
  std::string projects;
};

// Where the loopback fakes listen: each real host (host:443) goes to a loopback address, and
// the test CA is trusted. Kept for the HTTP client.
struct Network {
  std::map<std::string, std::string> hosts;
  std::filesystem::path ca;
};

// The driver's configuration file, one JSON object:
//   "data"       the application-data folder (created with its parents; holds library.db)
//   "downloads"  the default download folder
//   "builtin"    {"main","windows","github","practical","projects"}: files of the built-in data
//   "network"    {"hosts": {host: "127.0.0.1:port"}, "ca": file}   (optional)
//   "mac"        the macOS stand-in paths, passed to the macOS module as they are (optional)
//   "browser"    a file that receives each address handed to the browser, one per line
//   "events"     a file that receives each application event as one JSON line (optional)
struct Config {
  std::filesystem::path data;
  std::filesystem::path downloads;
  BuiltinTexts builtin;
  std::optional<Network> network;
  json::Value mac;
  std::filesystem::path browser;
  std::optional<std::filesystem::path> events;
};

// Reads the configuration file; a missing or ill-typed key, an unknown key or an unreadable
// data file is refused with a description.
Result<Config> read_config(const std::filesystem::path& file);

}  // namespace driver
