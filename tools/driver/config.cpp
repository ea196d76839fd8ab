#include "config.h"

#include <fstream>
#include <set>
#include <sstream>

namespace driver {
namespace {

Result<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot read " + path.string());
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

Status only_keys(const json::Value& object, const std::set<std::string>& known,
                 const std::string& where) {
  for (const auto& item : object.items()) {
    if (!known.contains(item.key())) return fail("unknown key " + item.key() + " in " + where);
  }
  return {};
}

Result<std::string> text(const json::Value& object, const std::string& key,
                         const std::string& where) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) {
    return fail(where + " needs the text key " + key);
  }
  return found->get<std::string>();
}

Result<BuiltinTexts> read_builtin(const json::Value& value) {
  if (!value.is_object()) return fail("builtin must be an object");
  if (auto known = only_keys(value, {"main", "windows", "github", "practical", "projects"},
                             "builtin");
      !known) {
    return std::move(known).take_error();
  }
  BuiltinTexts texts;
  std::pair<const char*, std::string*> parts[] = {{"main", &texts.main},
                                                  {"windows", &texts.windows},
                                                  {"github", &texts.github},
                                                  {"practical", &texts.practical},
                                                  {"projects", &texts.projects}};
  for (auto& [key, target] : parts) {
    auto path = text(value, key, "builtin");
    if (!path) return std::move(path).take_error();
    auto content = read_file(*path);
    if (!content) return std::move(content).take_error();
    *target = std::move(*content);
  }
  return texts;
}

Result<Network> read_network(const json::Value& value) {
  if (!value.is_object()) return fail("network must be an object");
  if (auto known = only_keys(value, {"hosts", "ca"}, "network"); !known) {
    return std::move(known).take_error();
  }
  Network network;
  auto ca = text(value, "ca", "network");
  if (!ca) return std::move(ca).take_error();
  network.ca = *ca;
  const auto hosts = value.find("hosts");
  if (hosts == value.end() || !hosts->is_object()) return fail("network needs the object hosts");
  for (const auto& item : hosts->items()) {
    if (!item.value().is_string()) return fail("network hosts map hosts to address texts");
    network.hosts[item.key()] = item.value().get<std::string>();
  }
  return network;
}

}  // namespace

Result<Config> read_config(const std::filesystem::path& file) {
  auto content = read_file(file);
  if (!content) return std::move(content).take_error();
  auto root = json::parse(*content);
  if (!root) return fail("configuration: " + root.error());
  if (!root->is_object()) return fail("configuration must be an object");
  if (auto known = only_keys(*root,
                             {"data", "downloads", "builtin", "network", "mac", "browser",
                              "events"},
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
  auto browser = text(*root, "browser", "configuration");
  if (!browser) return std::move(browser).take_error();
  config.browser = *browser;

  const auto builtin = root->find("builtin");
  if (builtin == root->end()) return fail("configuration needs the object builtin");
  auto texts = read_builtin(*builtin);
  if (!texts) return std::move(texts).take_error();
  config.builtin = std::move(*texts);

  if (const auto network = root->find("network"); network != root->end()) {
    auto read = read_network(*network);
    if (!read) return std::move(read).take_error();
    config.network = std::move(*read);
  }
  if (const auto mac = root->find("mac"); mac != root->end()) {
    if (!mac->is_object()) return fail("mac must be an object");
    config.mac = *mac;
  }
  if (root->contains("events")) {
    auto events = text(*root, "events", "configuration");
    if (!events) return std::move(events).take_error();
    config.events = *events;
  }
  return config;
}

}  // namespace driver
