/*
 * Turns a catalog text into a `Catalog`, refusing the whole text when its outer form is wrong but
 * merely dropping single apps that fail a check. `parse` passes each app to `valid_app`, which
 * checks its fields and records its downloads in one `PlatformIndex` shared by the whole run. That
 * index also settles duplicates, since an app is kept only when it adds the wanted platform to its
 * repository. It finally becomes `platforms`, which can therefore name repositories whose apps
 * were dropped.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "json/member.h"
#include "net/endpoints.h"
#include "store/catalog.h"
#include "store/names.h"
#include "text/rfc3339.h"

namespace catalog {
namespace {

constexpr std::string_view kBadFormat = "目录格式无效";
constexpr std::string_view kNoApps = "未找到适用于当前系统的有效目录";

bool is_text(const json::Value& app, const char* key) {
  const auto found = app.find(key);
  return found != app.end() && found->is_string();
}

// Absent, null or a text.
bool is_optional_text(const json::Value& app, const char* key) {
  const auto found = app.find(key);
  return found == app.end() || found->is_null() || found->is_string();
}

bool all_texts(const json::Value& array) {
  return std::all_of(array.begin(), array.end(),
                     [](const json::Value& v) { return v.is_string(); });
}

// A JSON integer token from 0 to 2^64-1; fractions, exponents and negatives are refused.
bool is_count(const json::Value& app, const char* key) {
  const auto found = app.find(key);
  if (found == app.end() || !found->is_number_integer()) return false;
  // The unsigned test comes first because a value above 2^63-1 does not fit the signed read.
  return found->is_number_unsigned() || found->get<std::int64_t>() >= 0;
}

using json::member;

// Kept in a static so that each download check does not construct `Endpoints` again.
const std::string& code_host_web() {
  static const std::string web = Endpoints{}.github_web;
  return web;
}

// Ties the download to its own repository: for `owner/app` the `url` must start with the web
// address followed by `/owner/app/releases/download/`, so a file released by another repository
// does not count. The comparison is case-sensitive.
bool valid_download(const json::Value& app, const std::string& full_name, Platform platform) {
  const json::Value* downloads = member(app, "downloads");
  const json::Value* entry = downloads ? member(*downloads, word(platform)) : nullptr;
  if (!entry || !entry->is_object()) return false;
  const json::Value* file = member(*entry, "file");
  if (!file || !file->is_boolean() || !file->get<bool>()) return false;
  if (!is_count(*entry, "size") || !is_text(*entry, "name") || !is_text(*entry, "url")) {
    return false;
  }
  const std::string& url = entry->find("url")->get_ref<const std::string&>();
  const std::string& web = code_host_web();
  std::string prefix;
  // The 20 is the length of the two literals: 1 for the slash and 19 for `/releases/download/`.
  prefix.reserve(web.size() + full_name.size() + 20);
  prefix.append(web).append("/").append(full_name).append("/releases/download/");
  return std::string_view(url).starts_with(prefix);
}

// The one form the catalog service writes: YYYY-MM-DDTHH:MM:SS.fffZ, a real UTC moment, so
// that byte order is time order. A leap second (60) is refused: the service never writes one.
bool valid_generated_at(std::string_view text) {
  // The length is tested first, so the fixed positions below exist. With `.` at 19 and `Z` at 23,
  // exactly three characters are left for the fraction.
  return text.size() == 24 && text[10] == 'T' && text[19] == '.' && text[23] == 'Z' &&
         text.substr(17, 2) != "60" && text::rfc3339_seconds(text).has_value();
}

}  // namespace

bool valid_app(PlatformIndex& platforms, Platform wanted, const json::Value& app) {
  if (!is_text(app, "fullName")) return false;
  const std::string& full_name = app.find("fullName")->get_ref<const std::string&>();
  const std::size_t slash = full_name.find('/');
  if (slash == std::string::npos || !store::valid_repo(full_name)) return false;
  const std::string_view whole(full_name);
  // `owner` and `name` must repeat the two halves exactly: `owner/app` needs the owner `owner` and
  // the name `app`.
  if (!is_text(app, "owner") ||
      app.find("owner")->get_ref<const std::string&>() != whole.substr(0, slash)) {
    return false;
  }
  if (!is_text(app, "name") ||
      app.find("name")->get_ref<const std::string&>() != whole.substr(slash + 1)) {
    return false;
  }
  if (!is_count(app, "stars")) return false;
  if (!is_text(app, "license") || !is_text(app, "description") || !is_text(app, "pushedAt")) {
    return false;
  }
  if (!is_optional_text(app, "language") || !is_optional_text(app, "icon") ||
      !is_optional_text(app, "version")) {
    return false;
  }
  // Screenshots may be absent or null, but `topics` below must be present as an array, which may
  // be empty.
  if (const auto shots = app.find("screenshots");
      shots != app.end() && !shots->is_null() && !(shots->is_array() && all_texts(*shots))) {
    return false;
  }
  if (const auto topics = app.find("topics");
      topics == app.end() || !topics->is_array() || !all_texts(*topics)) {
    return false;
  }
  bool credited = false;
  // Reached only after every field check, so a malformed app leaves the index untouched.
  for (const Platform platform : {Platform::Windows, Platform::Macos}) {
    if (!valid_download(app, full_name, platform)) continue;
    // The list is created only once a download is valid, so the index holds no empty lists.
    std::vector<Platform>& list = platforms[full_name];
    // The first app wins: a second `owner/app` with another macOS download finds Macos listed and
    // earns no credit for it.
    if (std::find(list.begin(), list.end(), platform) != list.end()) continue;
    list.push_back(platform);
    if (platform == wanted) credited = true;
  }
  return credited;
}

Result<Catalog> parse(std::string_view text, Platform wanted) {
  auto read = json::parse(text);
  if (!read) return fail(std::string(kBadFormat));
  json::Value& root = *read;
  if (!root.is_object()) return fail(std::string(kBadFormat));
  const auto generated = root.find("generatedAt");
  const auto apps = root.find("apps");
  if (generated == root.end() || !generated->is_string() || apps == root.end() ||
      !apps->is_array()) {
    return fail(std::string(kBadFormat));
  }

  Catalog catalog;
  catalog.generated_at = std::move(generated->get_ref<std::string&>());
  PlatformIndex index;
  for (json::Value& app : *apps) {
    // The app is moved only after `valid_app` has finished reading it.
    if (valid_app(index, wanted, app)) catalog.apps.push_back(std::move(app));
  }
  if (catalog.apps.empty() || !valid_generated_at(catalog.generated_at)) {
    return fail(std::string(kNoApps));
  }
  // The index has no fixed order; the sorted map makes the order of repositories independent of
  // hashing.
  for (auto& [repo, list] : index) catalog.platforms.emplace(repo, std::move(list));
  return catalog;
}

}  // namespace catalog
