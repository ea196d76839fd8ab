/*
 * Merges the macOS list, the cask table, the Scoop manifests, the curation and the read licences
 * into the catalog files and their counts. make first gathers one Facts record per repository
 * under its lower-cased name, then attaches a Windows file and a licence, and only then writes
 * entries, because the entry builders read those finished records. Manifests left unmatched feed
 * the separate Windows catalog. Inputs that contradict each other end the run with an error
 * instead of being dropped. The helpers above make are pure conversions from these records to
 * JSON.
 */
#include "datasets.h"

#include <optional>
#include <set>

#include "json/strict.h"

namespace datasets {
namespace {

using Json = json::Ordered;

const std::string github_web = "https://github.com/";
const std::string mac_list = "open-source-mac-os-apps";
const std::string mac_list_address = "https://github.com/serhii-londar/open-source-mac-os-apps";
const std::string scoop_list = "Scoop Extras";
const std::string scoop_list_address = "https://github.com/ScoopInstaller/Extras";

// The trailing slash makes this usable as an exact prefix: the one for acme/rocket cannot match a
// file of acme/rocket-two.
std::string release_files(const std::string& repo) {
  return github_web + repo + "/releases/download/";
}

// A platform whose file is not known offline: the entry says only that the platform has
// release files. No name, size or digest is claimed; the live release decides.
Json available_only(const std::string& repo) {
  return Json{{"url", release_files(repo)}, {"name", ""}, {"size", 0}, {"file", true}};
}

bool hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool hex64(const std::string& text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!hex_digit(c)) return false;
  }
  return true;
}

// Scoop writes a SHA-256 as bare hex or with "sha256:"; other algorithms carry their prefix.
std::optional<std::string> sha256_of(const std::string& hash) {
  std::string hex = hash.rfind("sha256:", 0) == 0 ? hash.substr(7) : hash;
  // Another algorithm's prefix contains characters that are not hex digits, and a bare shorter
  // digest has the wrong length, so both are refused here.
  if (!hex64(hex)) return std::nullopt;
  for (char& c : hex) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  return hex;
}

std::string percent_decoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so "100%" stays as it is while "a%20b" becomes "a b".
    // Decoded output is not scanned again: "%2520" becomes "%20".
    if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) && hex_digit(text[i + 2])) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The manifest's Windows file as a download entry: a release file of `repo` (exact prefix)
// with a SHA-256, preferring the 64-bit build, then one for any architecture, then 32-bit,
// then ARM64. Scoop's "#/name" suffix only renames the file locally and is dropped.
std::optional<Json> windows_file(const sources::Manifest& manifest, const std::string& repo) {
  // The architecture is the outer loop, so preference beats the manifest's order: a 64-bit file
  // listed after a 32-bit one still wins. A preferred file that fails a check below does not end
  // the search.
  for (const char* architecture : {"64bit", "", "32bit", "arm64"}) {
    for (const auto& file : manifest.files) {
      if (file.architecture != architecture) continue;
      // Without a '#', find answers npos and the whole address is kept.
      const std::string url = file.url.substr(0, file.url.find('#'));
      const auto digest = sha256_of(file.hash);
      // The prefix is compared with case, so the address must spell the repository as `repo` does.
      // An address with a query is passed over.
      if (!digest || url.rfind(release_files(repo), 0) != 0 || url.find('?') != std::string::npos)
        continue;
      const std::string name = percent_decoded(url.substr(url.rfind('/') + 1));
      // An address that ends in a slash leaves no file name.
      if (name.empty()) continue;
      return Json{{"url", url},
                  {"name", name},
                  {"size", 0},
                  {"file", true},
                  {"digest", "sha256:" + *digest}};
    }
  }
  return std::nullopt;
}

// Expects "owner/name": "acme/rocket" gives "acme" and "rocket".
std::pair<std::string, std::string> split(const std::string& repo) {
  const auto slash = repo.find('/');
  return {repo.substr(0, slash), repo.substr(slash + 1)};
}

Json or_null(const std::string& text) {
  return text.empty() ? Json(nullptr) : Json(text);
}

// What one repository is known by across the sources.
struct Facts {
  std::string repo;  // spelling used as fullName
  // Null for a repository known only from the cask table. Both pointers borrow from the Sources
  // given to make, which must outlive the record.
  const sources::MacApp* mac = nullptr;
  const sources::Manifest* manifest = nullptr;  // first manifest with a usable Windows file
  // Set together with manifest, so either both are present or neither is.
  std::optional<Json> windows;
  std::string license;  // the manifest's licence, else the one the team read, else empty
};

Json downloads_of(const Facts& facts) {
  Json downloads = Json::object();
  // The Windows key is absent when no file was found, whereas the macOS entry is always written.
  if (facts.windows) downloads["windows"] = *facts.windows;
  downloads["macos"] = available_only(facts.repo);
  return downloads;
}

// Needs f.mac to be set; make calls it only for repositories of the macOS list. Stars, forks,
// topics, avatar and push time are neutral values, as no source read here supplies them.
Json main_app(const Facts& f) {
  const auto [owner, name] = split(f.repo);
  Json screenshots = Json::array();
  for (const auto& shot : f.mac->screenshots) screenshots.push_back(shot);
  return Json{{"owner", owner},
              {"name", name},
              {"fullName", f.repo},
              {"description", f.mac->description},
              {"stars", 0},
              {"forks", 0},
              {"license", f.license},
              {"topics", Json::array()},
              {"avatar", ""},
              {"language", or_null(f.mac->language)},
              {"homepage", f.mac->site},
              {"url", github_web + f.repo},
              {"pushedAt", ""},
              {"version", f.manifest ? f.manifest->version : ""},
              {"icon", or_null(f.mac->icon)},
              {"screenshots", screenshots},
              {"downloads", downloads_of(f)}};
}

// The macOS list's description and homepage win over the manifest's; with neither source they stay
// empty. The version, downloads and origin are missing here because make adds them once it has
// chosen the list.
Json curated_entry(const Facts& f, const curation::Row& row) {
  const auto [owner, name] = split(f.repo);
  std::string description =
      f.mac ? f.mac->description : (f.manifest ? f.manifest->description : "");
  std::string homepage = f.mac ? f.mac->site : (f.manifest ? f.manifest->homepage : "");
  return Json{{"fullName", f.repo},
              {"owner", owner},
              {"name", name},
              {"title", row.title},
              {"summary", row.summary},
              {"localCategory", row.category},
              {"description", description},
              {"stars", 0},
              {"forks", 0},
              {"license", f.license},
              {"language", f.mac ? or_null(f.mac->language) : Json(nullptr)},
              {"topics", Json::array()},
              {"url", github_web + f.repo},
              {"homepage", homepage},
              {"avatar", ""},
              {"pushedAt", ""},
              {"github", true}};
}

std::string indented(const Json& value, bool crlf) {
  std::string text = json::write_indented(value) + "\n";
  if (!crlf) return text;
  std::string out;
  for (char c : text) {
    // Line breaks inside JSON strings are escaped, so each '\n' met here is layout and can be
    // widened without changing a value.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The licence of a catalog app: the Scoop manifest's, else the one the team read, else empty.
std::string licence_of(const std::string& scoop, const std::string& key,
                       const std::map<std::string, licenses::Row>& licences) {
  if (!scoop.empty()) return scoop;
  const auto read = licences.find(key);
  return read == licences.end() ? std::string() : read->second.license;
}

}  // namespace

Result<Files> make(const sources::Sources& from, const std::map<std::string, curation::Row>& rows,
                   const std::map<std::string, licenses::Row>& licences) {
  Files files;
  Counts& counts = files.counts;

  // Who is who: the macOS list first, then the cask table, each keyed by lower-cased name.
  std::map<std::string, Facts> facts;
  // facts is sorted by key, so this keeps the output sequence: the macOS list in its own order,
  // then the repositories that only the cask table adds.
  std::vector<std::string> order;
  for (const auto& app : from.mac_apps) {
    const std::string key = sources::lower(app.repo);
    Facts f;
    f.mac = &app;
    f.repo = app.repo;
    facts.emplace(key, std::move(f));
    order.push_back(key);
  }
  for (const auto& cask : from.casks) {
    const std::string key = sources::lower(cask.repo);
    // A repository may have several casks or already be on the macOS list. The first spelling met
    // stays as fullName.
    if (facts.contains(key)) continue;
    Facts f;
    f.repo = cask.repo;
    facts.emplace(key, std::move(f));
    order.push_back(key);
  }
  for (const auto& manifest : from.manifests) {
    const auto found = facts.find(sources::lower(manifest.repo));
    // A manifest without a usable file leaves the slot open, so a later one for the same
    // repository can still fill it.
    if (found == facts.end() || found->second.manifest) continue;
    if (auto file = windows_file(manifest, found->second.repo)) {
      found->second.manifest = &manifest;
      found->second.windows = std::move(file);
    }
  }

  // A curation row that matches nothing is an error. The reverse is checked in the main loop,
  // where only a cask-only repository must have a row.
  for (const auto& [key, row] : rows) {
    if (!facts.contains(key))
      return fail("curated repository is in neither the macOS list nor the cask table: " +
                  row.repo);
  }
  // The Scoop licence of each repository: the manifest that gives its Windows file, else the
  // one licence its manifests agree on (manifests that disagree give none).
  std::map<std::string, std::string> scoop_licences;
  // Conflicts are erased after the loop, not during it. With licences MIT, GPL, MIT, erasing at
  // the second would let the third put MIT back.
  std::set<std::string> disagreeing;
  for (const auto& manifest : from.manifests) {
    if (manifest.license.empty()) continue;
    const std::string key = sources::lower(manifest.repo);
    const auto [known, added] = scoop_licences.emplace(key, manifest.license);
    if (!added && known->second != manifest.license) disagreeing.insert(key);
  }
  for (const auto& key : disagreeing) scoop_licences.erase(key);
  const auto scoop_licence = [&](const std::string& key, const sources::Manifest* manifest) {
    // The chosen manifest's own licence counts even when other manifests of the repository
    // disagree with it.
    if (manifest && !manifest->license.empty()) return manifest->license;
    const auto found = scoop_licences.find(key);
    return found == scoop_licences.end() ? std::string() : found->second;
  };
  // Must run before any entry is built, since main_app and curated_entry copy f.license.
  for (auto& [key, f] : facts)
    f.license = licence_of(scoop_licence(key, f.manifest), key, licences);

  Json apps = Json::array();
  Json github = Json::array();
  Json practical = Json::array();
  // Holds the exact spellings of the catalog's apps, unlike the lower-cased keys used elsewhere,
  // for the cask check below.
  std::set<std::string> working;
  for (const auto& key : order) {
    const Facts& f = facts.at(key);
    if (f.mac) {
      apps.push_back(main_app(f));
      working.insert(f.repo);
      ++counts.main_apps;
      if (f.windows) ++counts.main_with_windows;
      if (f.license.empty()) {
        ++counts.main_licence_empty;
      } else if (licences.contains(key)) {
        ++counts.main_licence_curated;
      } else {
        ++counts.main_licence_scoop;
      }
    }
    const auto row = rows.find(key);
    if (row == rows.end()) {
      // A macOS app without a row stays in the main catalog and is merely left out of the two
      // curated lists.
      if (!f.mac) return fail("cask-table repository without a curation row: " + f.repo);
      continue;
    }
    Json entry = curated_entry(f, row->second);
    const auto presented = from.presented.find(key);
    // Scoop Extras is the source of a cask-only repository it packages; the macOS list is
    // the source of its own apps. A HelloGitHub recommendation puts the rest on the
    // GitHub list.
    const bool from_scoop = !f.mac && f.manifest;
    // What reaches the last branch is a recommended macOS app, or a cask-only repository without a
    // usable Windows file. A cask-only repository with such a file goes to the practical list even
    // when it is recommended.
    if (f.mac && presented == from.presented.end()) {
      entry["practical"] = mac_list;
      entry["reference"] = mac_list_address;
      entry["version"] = f.manifest ? f.manifest->version : "";
      entry["downloads"] = downloads_of(f);
      practical.push_back(std::move(entry));
      ++counts.practical_entries;
    } else if (from_scoop) {
      entry["practical"] = scoop_list;
      entry["reference"] = scoop_list_address;
      entry["version"] = f.manifest->version;
      entry["downloads"] = downloads_of(f);
      practical.push_back(std::move(entry));
      ++counts.practical_entries;
      ++counts.practical_scoop;
    } else {
      // Only recommended entries get a reference to an issue: the number 90 would link to
      // HelloGitHub90.md.
      if (presented != from.presented.end()) {
        entry["community"] = "HelloGitHub";
        entry["reference"] =
            "https://github.com/521xueweihan/HelloGitHub/blob/master/content/HelloGitHub" +
            std::to_string(presented->second) + ".md";
        ++counts.github_presented;
      }
      entry["version"] = f.manifest ? f.manifest->version : "";
      entry["downloads"] = downloads_of(f);
      github.push_back(std::move(entry));
      ++counts.github_entries;
    }
    if (f.mac) {
      ++counts.curated_main;
    } else {
      working.insert(f.repo);
      ++counts.appended;
    }
  }
  counts.working_apps = counts.main_apps + counts.appended;

  Json casks_json = Json::array();
  for (const auto& cask : from.casks) {
    // Compared with case: if the macOS list says "Acme/Rocket", a cask row "acme/rocket" joins the
    // same facts above but is refused here.
    if (!working.contains(cask.repo))
      return fail("cask row names no catalog app exactly: " + cask.repo);
    casks_json.push_back(Json{{"repo", cask.repo}, {"cask", cask.cask}});
  }
  counts.casks = from.casks.size();

  // The Windows catalog: Scoop apps that neither the macOS list nor the cask table knows.
  Json windows_apps = Json::array();
  std::set<std::string> windows_seen;
  for (const auto& m : from.manifests) {
    const std::string key = sources::lower(m.repo);
    // The first manifest with a usable file represents its repository. The key is recorded only
    // after that file is found, so an unusable manifest does not block a later one.
    if (facts.contains(key) || windows_seen.contains(key)) continue;
    auto file = windows_file(m, m.repo);
    if (!file) continue;
    windows_seen.insert(key);
    const auto [owner, name] = split(m.repo);
    windows_apps.push_back(Json{{"owner", owner},
                                {"name", name},
                                {"fullName", m.repo},
                                {"description", m.description},
                                {"stars", 0},
                                {"forks", 0},
                                {"license", licence_of(scoop_licence(key, &m), key, licences)},
                                {"topics", Json::array()},
                                {"homepage", m.homepage},
                                {"url", github_web + m.repo},
                                {"pushedAt", ""},
                                {"version", m.version},
                                {"manifest", "Extras/" + m.manifest + ".json"},
                                {"downloads", Json{{"windows", *file}}}});
  }
  counts.windows_apps = windows_apps.size();

  for (const auto& [key, row] : licences) {
    // A read licence must belong to a repository in one of the catalogs, and the next check
    // refuses one that Scoop makes needless. This keeps stale rows from lingering.
    if (!facts.contains(key) && !windows_seen.contains(key))
      return fail("read licence of a repository in no catalog: " + row.repo);
    const auto fact = facts.find(key);
    // A repository found only in the Windows catalog has no Facts, so null is passed and just the
    // licence its manifests agree on is considered.
    if (!scoop_licence(key, fact == facts.end() ? nullptr : fact->second.manifest).empty())
      return fail("read licence of a repository whose Scoop manifest gives one: " + row.repo);
  }

  // The time comes from the snapshot and not from a clock, so the same inputs give the same files.
  // Only the main catalog skips indentation, and only the Windows one uses CRLF.
  files.catalog = json::write(Json{{"generatedAt", from.snapshot}, {"apps", apps}}) + "\n";
  files.windows = indented(Json{{"generatedAt", from.snapshot}, {"apps", windows_apps}}, true);
  files.github = indented(github, false);
  files.practical = indented(practical, false);
  files.casks = indented(casks_json, false);
  return files;
}

}  // namespace datasets
