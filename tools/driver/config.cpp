/*
 * Reads a JSON configuration file into a Config, refusing whatever it does not recognise. The file
 * is parsed, its top-level keys are checked, and then each section goes through its own checks for
 * shape, keys and value types. Helpers return a Result or Status, and the first error is passed
 * straight up, so a caller gets either a complete Config or one message that says what is wrong.
 * The data and downloads folders and the mac section are required, while the other sections may be
 * left out.
 */
#include "config.h"

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "json/strict.h"

namespace driver {
namespace {

// Used for the configuration itself and for the files its builtin section names; the bytes are
// returned unchanged.
Result<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot read " + path.string());
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Makes a misspelt key an error; otherwise a mistyped optional key would look the same as one left
// out. `where` only names the section in the message. Callers check first that the value is an
// object.
Status only_keys(const json::Value& object, const std::set<std::string>& known,
                 const std::string& where) {
  for (const auto& item : object.items()) {
    if (!known.contains(item.key())) return fail("unknown key " + item.key() + " in " + where);
  }
  return {};
}

// Fails on a missing key and on a value that is not a text, but accepts an empty text. For
// optional keys the caller must test for presence before calling.
Result<std::string> text(const json::Value& object, const std::string& key,
                         const std::string& where) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) {
    return fail(where + " needs the text key " + key);
  }
  return found->get<std::string>();
}

// The values in this section are file paths, and the returned fields hold the contents of those
// files. Once the section is given, all five keys are needed.
Result<BuiltinTexts> read_builtin(const json::Value& value) {
  if (!value.is_object()) return fail("builtin must be an object");
  if (auto known =
          only_keys(value, {"main", "windows", "github", "practical", "projects"}, "builtin");
      !known) {
    return std::move(known).take_error();
  }
  BuiltinTexts texts;
  // Pairs each key with the field it fills, so one loop serves all five. The pointers refer to the
  // local `texts`, which is returned only after the loop is done with them. A new key also has to
  // be added to the list of known keys above.
  std::pair<const char*, std::string*> parts[] = {{"main", &texts.main},
                                                  {"windows", &texts.windows},
                                                  {"github", &texts.github},
                                                  {"practical", &texts.practical},
                                                  {"projects", &texts.projects}};
  for (auto& [key, target] : parts) {
    auto path = text(value, key, "builtin");
    if (!path) return std::move(path).take_error();
    // The path is used as written, so a relative one is resolved against the working directory and
    // not against the folder of the configuration file.
    auto content = read_file(*path);
    if (!content) return std::move(content).take_error();
    *target = std::move(*content);
  }
  return texts;
}

// Writes straight into the caller's settings, so a failure halfway can leave some of them changed;
// read_config then returns the error and drops its Config.
Status read_network(const json::Value& value, net::NetConfig& network) {
  if (!value.is_object()) return fail("network must be an object");
  if (auto known = only_keys(value, {"hosts", "ca"}, "network"); !known) {
    return std::move(known).take_error();
  }
  auto ca = text(value, "ca", "network");
  if (!ca) return std::move(ca).take_error();
  network.extra_ca_file = *ca;
  // The fakes are reached directly, whatever proxy the environment names.
  network.proxy_from_environment = false;
  // The hosts object is required but may be empty, which adds no redirection.
  const auto hosts = value.find("hosts");
  if (hosts == value.end() || !hosts->is_object()) return fail("network needs the object hosts");
  for (const auto& item : hosts->items()) {
    if (!item.value().is_string()) return fail("network hosts map hosts to address texts");
    network.connect_to[item.key()] = item.value().get<std::string>();
  }
  return {};
}

// Splits a JSON array into a program and its arguments. ["tool", "-a", "x"] gives the program
// "tool" with the arguments "-a" and "x", and a single element gives a program without arguments.
// `key` serves only for the messages.
Result<macos::Command> command(const json::Value& value, const std::string& key) {
  // Refusing an empty array here guarantees that the loop meets index 0 and sets the program.
  if (!value.is_array() || value.empty())
    return fail("mac " + key + " must be a program and its arguments");
  macos::Command out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_string()) return fail("mac " + key + " holds only texts");
    if (i == 0) {
      out.program = value[i].get<std::string>();
    } else {
      out.arguments.push_back(value[i].get<std::string>());
    }
  }
  return out;
}

// Four paths and the open command are required; show_items and home may be left out. The paths are
// only stored here, with no test that they exist.
Result<macos::Mac> read_mac(const json::Value& value) {
  if (!value.is_object()) return fail("mac must be an object");
  if (auto known = only_keys(
          value, {"sysctl", "brew_arm64", "brew_x64", "open", "show_items", "applications", "home"},
          "mac");
      !known) {
    return std::move(known).take_error();
  }
  macos::Mac mac;
  std::pair<const char*, std::filesystem::path*> paths[] = {{"sysctl", &mac.sysctl},
                                                            {"brew_arm64", &mac.brew_arm64},
                                                            {"brew_x64", &mac.brew_x64},
                                                            {"applications", &mac.applications}};
  for (auto& [key, target] : paths) {
    auto path = text(value, key, "mac");
    if (!path) return std::move(path).take_error();
    *target = *path;
  }
  const auto open = value.find("open");
  if (open == value.end()) return fail("mac needs open");
  auto opener = command(*open, "open");
  if (!opener) return std::move(opener).take_error();
  mac.open = std::move(*opener);
  // Leaving show_items out keeps the field as a new Mac has it, but a value that is present must
  // be a well-formed command.
  if (const auto show = value.find("show_items"); show != value.end()) {
    auto shower = command(*show, "show_items");
    if (!shower) return std::move(shower).take_error();
    mac.show_items = std::move(*shower);
  }
  if (value.contains("home")) {
    auto home = text(value, "home", "mac");
    if (!home) return std::move(home).take_error();
    mac.home = *home;
  }
  return mac;
}

// Each timeout is optional by itself, and a key left out does not touch its field, so an unset
// timeout stays distinguishable from a given one.
Status read_timeouts(const json::Value& value, Config& config) {
  if (!value.is_object()) return fail("timeouts must be an object");
  if (auto known = only_keys(value, {"connect", "ai", "translation"}, "timeouts"); !known) {
    return std::move(known).take_error();
  }
  const std::pair<const char*, std::optional<std::chrono::milliseconds>*> fields[] = {
      {"connect", &config.connect_timeout},
      {"ai", &config.ai_timeout},
      {"translation", &config.translation_timeout}};
  for (const auto& [key, slot] : fields) {
    const auto found = value.find(key);
    if (found == value.end()) continue;
    // The type test comes first, so get() is reached only for a non-negative whole number. -5, 1.5
    // and "100" fail on the type and 0 fails on the value, while 1500 is stored as 1500
    // milliseconds.
    if (!found->is_number_unsigned() || found->get<std::uint64_t>() == 0)
      return fail(std::string("timeouts ") + key + " must be a positive number of milliseconds");
    *slot = std::chrono::milliseconds(found->get<std::int64_t>());
  }
  return {};
}

}  // namespace

Result<Config> read_config(const std::filesystem::path& file) {
  auto content = read_file(file);
  if (!content) return std::move(content).take_error();
  auto root = json::parse(*content);
  if (!root) return fail("configuration: " + root.error());
  if (!root->is_object()) return fail("configuration must be an object");
  // Checked before any section is read, so a mistyped section name is reported before files named
  // in the builtin section are opened.
  if (auto known = only_keys(*root,
                             {"data", "downloads", "builtin", "network", "mac", "events", "picked",
                              "clock", "endpoints", "timeouts", "web"},
                             "configuration");
      !known) {
    return std::move(known).take_error();
  }

  Config config;
  auto data = text(*root, "data", "configuration");
  if (!data) return std::move(data).take_error();
  config.data = *data;
  auto downloads = text(*root, "downloads", "configuration");
  if (!downloads) return std::move(downloads).take_error();
  config.downloads = *downloads;

  // Leaving the section out is different from giving an empty one: the first keeps what Config
  // starts with, the second fails for want of its keys.
  if (const auto builtin = root->find("builtin"); builtin != root->end()) {
    auto texts = read_builtin(*builtin);
    if (!texts) return std::move(texts).take_error();
    config.builtin = std::move(*texts);
  }

  if (const auto network = root->find("network"); network != root->end()) {
    if (auto read = read_network(*network, config.network); !read) {
      return std::move(read).take_error();
    }
  }
  // Looked up without a presence shortcut, because this section is required even when all the
  // optional ones are absent.
  const auto mac = root->find("mac");
  if (mac == root->end()) return fail("configuration needs the object mac");
  auto machine = read_mac(*mac);
  if (!machine) return std::move(machine).take_error();
  config.mac = std::move(*machine);
  // Presence is tested first because `text` treats a missing key as an error. Here a missing key
  // keeps the initial value, while one that is present but not a text still fails.
  if (root->contains("events")) {
    auto events = text(*root, "events", "configuration");
    if (!events) return std::move(events).take_error();
    config.events = *events;
  }
  if (root->contains("picked")) {
    auto picked = text(*root, "picked", "configuration");
    if (!picked) return std::move(picked).take_error();
    config.picked = *picked;
  }
  if (const auto clock = root->find("clock"); clock != root->end()) {
    // Negative integers pass; a number written with a fraction, such as 5.0, does not, as it is
    // parsed as floating point.
    if (!clock->is_number_integer()) return fail("configuration: clock must be an integer");
    config.clock = clock->get<std::int64_t>();
  }
  if (const auto endpoints = root->find("endpoints"); endpoints != root->end()) {
    if (!endpoints->is_object()) return fail("endpoints must be an object");
    std::pair<const char*, std::string*> fields[] = {
        {"catalog_repository", &config.endpoints.catalog_repository},
        {"tavelo_owner", &config.endpoints.tavelo_owner},
        {"update_mirror", &config.endpoints.update_mirror},
        {"hub_domain", &config.endpoints.hub_domain},
        {"hub_lfs_host", &config.endpoints.hub_lfs_host}};
    std::set<std::string> known_fields;
    // The permitted names are taken from the table itself, so adding a field there is enough for
    // its key to be both accepted and read.
    for (const auto& [key, slot] : fields) known_fields.insert(key);
    if (auto known = only_keys(*endpoints, known_fields, "endpoints"); !known) {
      return std::move(known).take_error();
    }
    for (const auto& [key, slot] : fields) {
      // Endpoints can be replaced one by one: a key that is absent leaves its field with the value
      // Config gave it.
      if (!endpoints->contains(key)) continue;
      auto value = text(*endpoints, key, "endpoints");
      if (!value) return std::move(value).take_error();
      *slot = *value;
    }
  }
  if (const auto timeouts = root->find("timeouts"); timeouts != root->end()) {
    if (auto read = read_timeouts(*timeouts, config); !read) return std::move(read).take_error();
  }
  if (const auto web = root->find("web"); web != root->end()) {
    if (!web->is_object()) return fail("web must be an object");
    if (auto known = only_keys(*web, {"certificate", "log"}, "web"); !known) {
      return std::move(known).take_error();
    }
    // Certificate and log go together: once the web section exists, both must be present as texts,
    // and the fields are set only after both have been read.
    auto certificate = text(*web, "certificate", "web");
    if (!certificate) return std::move(certificate).take_error();
    auto log = text(*web, "log", "web");
    if (!log) return std::move(log).take_error();
    config.web_certificate = *certificate;
    config.web_log = *log;
  }
  return config;
}

}  // namespace driver
