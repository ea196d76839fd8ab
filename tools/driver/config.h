#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "download/macos_machine.h"
#include "net/endpoints.h"
#include "net/net_config.h"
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

// The driver's configuration file, one JSON object:
//   "data"       the application-data folder (created with its parents; holds library.db)
//   "downloads"  the default download folder
//   "builtin"    {"main","windows","github","practical","projects"}: files of other built-in
//                data (optional; the program's own data otherwise)
//   "network"    {"hosts": {"host:443": "127.0.0.1:port"}, "ca": file}: where the loopback
//                fakes listen and the authority they are trusted by, reached without the
//                environment's proxy (optional)
//   "mac"        the machine's programs and folders: {"sysctl", "brew_arm64", "brew_x64",
//                "applications": paths, "open": [program, leading arguments...],
//                "show_items": [...] (optional), "home": path (optional)}
//   "events"     a file that receives the payload of each "transfer" event as one line
//                (optional)
//   "picked"     the folder the folder picker answers every time (optional; without it every
//                pick is cancelled)
//   "endpoints"  {"catalog_repository", "tavelo_owner", "update_mirror", "hub_domain",
//                "hub_lfs_host"}: texts for the addresses that have no real value (each
//                optional; empty otherwise)
//   "clock"      the wall clock's start, in Unix seconds (optional; the system's clock
//                otherwise); the input line {"clock": n} sets it to n
//   "timeouts"   {"connect", "ai", "translation"}: milliseconds for connecting, a whole AI
//                exchange and a whole translation request (each optional; the program's own
//                otherwise)
//   "web"        {"certificate": file, "log": file}: the window's web view reaches the served
//                hosts through a loopback proxy that tunnels only to the fakes and logs each
//                host asked for, trusting the fakes' certificate (tavelo-e2e only; optional)
struct Config {
  std::filesystem::path data;
  std::filesystem::path downloads;
  std::optional<BuiltinTexts> builtin;
  net::NetConfig network;
  macos::Mac mac;
  std::optional<std::filesystem::path> events;
  std::optional<std::filesystem::path> picked;
  std::optional<std::int64_t> clock;
  Endpoints endpoints;
  std::optional<std::chrono::milliseconds> connect_timeout;
  std::optional<std::chrono::milliseconds> ai_timeout;
  std::optional<std::chrono::milliseconds> translation_timeout;
  std::optional<std::filesystem::path> web_certificate;
  std::optional<std::filesystem::path> web_log;
};

// Reads the configuration file; a missing or ill-typed key, an unknown key or an unreadable
// data file is refused with a description.
Result<Config> read_config(const std::filesystem::path& file);

}  // namespace driver
