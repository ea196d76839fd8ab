/*
 * Gathers a snapshot time, a list of Mac applications, Scoop manifests, cask rows and HelloGitHub
 * issues from one folder into a single Sources value. The snapshot is read first, then four
 * readers each fill their own part of that value. Repositories from the application list and the
 * issues are compared in ASCII lower case, while the entries keep the spelling they were written
 * with. A file that cannot be read or has the wrong overall form fails the whole read, but missing
 * optional texts simply become empty.
 */
#include "sources.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "json/strict.h"
#include "store/names.h"

namespace sources {
namespace fs = std::filesystem;

// Bytes outside A to Z stay as they are, so UTF-8 text survives, the length does not change and
// the result does not depend on the locale.
std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

namespace {

// An empty file gives an empty text and no error: inserting no characters only sets a fail flag on
// `text`, which does not affect str().
Result<std::string> slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The list's JSON carries a few commas before a closing bracket; they are dropped, strings
// left untouched, and the result must then be strict JSON.
std::string without_trailing_commas(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      out += c;
      // The character after a backslash is copied along with it, so an escaped quote does not end
      // the string. In "a\",]" the comma is still inside the string and stays.
      if (c == '\\' && i + 1 < text.size()) {
        out += text[++i];
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') in_string = true;
    // Looks past blanks for the next real character. "[1, ]" becomes "[1 ]", but in "[1,,]" only
    // the second comma goes, as the first is followed by a comma, and the parser still gets to see
    // that one.
    if (c == ',') {
      std::size_t next = i + 1;
      while (next < text.size() && (text[next] == ' ' || text[next] == '\t' || text[next] == '\n' ||
                                    text[next] == '\r')) {
        ++next;
      }
      if (next < text.size() && (text[next] == ']' || text[next] == '}')) continue;
    }
    out += c;
  }
  return out;
}

// A missing key and a value of another type both give an empty text, so callers that need the
// value must check for empty themselves.
std::string text_of(const json::Value& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return {};
  return found->get<std::string>();
}

// Blanks are cut from the end first, so a text of nothing but blanks is already empty when the
// front is scanned and substr(0) is valid.
std::string trimmed(std::string text) {
  const auto space = [](unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
  };
  while (!text.empty() && space(static_cast<unsigned char>(text.back()))) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && space(static_cast<unsigned char>(text[start]))) ++start;
  return text.substr(start);
}

// "https://github.com/owner/name" with an optional trailing slash, fragment or deeper path
// (a folder of the repository); anything naming no repository gives nothing.
std::optional<std::string> repository_of(const std::string& address) {
  static const std::string prefix = "https://github.com/";
  if (address.rfind(prefix, 0) != 0) return std::nullopt;
  std::string path = address.substr(prefix.size());
  path = path.substr(0, path.find_first_of("#?"));
  const auto first = path.find('/');
  if (first == std::string::npos) return std::nullopt;
  // With no second slash this is npos, and the substr below then keeps the whole path.
  const auto second = path.find('/', first + 1);
  std::string repo = path.substr(0, second);
  // A clone address such as "o/n.git" names the same repository as "o/n", and without this cut the
  // two would count as different ones.
  if (repo.size() > 4 && repo.ends_with(".git")) repo.resize(repo.size() - 4);
  if (!store::valid_repo(repo)) return std::nullopt;
  return repo;
}

// Appends to `out.mac_apps` in list order. An entry is dropped when it has no usable repository or
// repeats an earlier one; its other fields may be empty without harm.
Status read_mac_apps(const fs::path& folder, Sources& out) {
  auto text = slurp(folder / "applications.json");
  if (!text) return std::move(text).take_error();
  auto parsed = json::parse(without_trailing_commas(*text));
  if (!parsed) return fail("applications.json: " + parsed.error());
  const auto& list = (*parsed)["applications"];
  if (!list.is_array()) return fail("applications.json has no applications array");
  std::set<std::string> seen;
  for (const auto& app : list) {
    const std::string address = trimmed(text_of(app, "repo_url"));
    // Entries hosted elsewhere are passed over silently. Only addresses that mention github.com
    // and still give no repository are recorded in `skipped`.
    if (address.find("github.com") == std::string::npos) continue;
    const auto repo = repository_of(address);
    if (!repo) {
      out.skipped.push_back(address);
      continue;
    }
    // The lower-cased name goes into the set, so "Owner/App" and "owner/app" are one repository
    // and the first entry wins, with its own spelling and texts.
    if (!seen.insert(lower(*repo)).second) continue;
    MacApp entry;
    entry.repo = *repo;
    entry.title = trimmed(text_of(app, "title"));
    entry.description = trimmed(text_of(app, "short_description"));
    entry.icon = text_of(app, "icon_url");
    if (const auto shots = app.find("screenshots"); shots != app.end() && shots->is_array()) {
      for (const auto& shot : *shots) {
        if (shot.is_string() && !shot.get<std::string>().empty()) entry.screenshots.push_back(shot);
      }
    }
    entry.site = text_of(app, "official_site");
    if (const auto langs = app.find("languages");
        langs != app.end() && langs->is_array() && !langs->empty() && langs->front().is_string()) {
      entry.language = langs->front().get<std::string>();
    }
    out.mac_apps.push_back(std::move(entry));
  }
  return {};
}

// "<commit> Wed Apr 15 22:47:23 2026 +0000" -> "2026-04-15T22:47:23.000Z".
Result<std::string> snapshot_time(const std::string& line) {
  static const std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::istringstream words(line);
  std::string commit, weekday, month, day, clock, year, offset;
  words >> commit >> weekday >> month >> day >> clock >> year >> offset;
  const auto found = std::find(months.begin(), months.end(), month);
  // The offset must be zero because the time is copied unchanged and marked "Z". Words missing
  // from the line leave their strings empty and are caught here too. The length limits also bound
  // the result to 24 characters, which fit the buffer with the final null.
  if (found == months.end() || offset != "+0000" || clock.size() != 8 || year.size() != 4 ||
      day.empty() || day.size() > 2) {
    return fail("SNAPSHOT does not hold a commit time in UTC: " + line);
  }
  char buffer[32];
  // The position in `months` counts from zero, hence the added one: "Apr" is at 3 and gives "04".
  // A one-digit day is padded, so "5" gives "05".
  std::snprintf(buffer, sizeof buffer, "%s-%02d-%02dT%s.000Z", year.c_str(),
                static_cast<int>(found - months.begin()) + 1, std::stoi(day), clock.c_str());
  return std::string(buffer);
}

// Unlike the application list, this one tolerates no bad entry: a single manifest without a name
// or a valid repository fails the whole read.
Status read_manifests(const fs::path& file, Sources& out) {
  auto text = slurp(file);
  if (!text) return std::move(text).take_error();
  auto parsed = json::parse(*text);
  if (!parsed) return fail("manifests.json: " + parsed.error());
  if (!parsed->is_array()) return fail("manifests.json is not an array");
  for (const auto& item : *parsed) {
    Manifest m;
    m.manifest = text_of(item, "manifest");
    m.version = text_of(item, "version");
    m.description = trimmed(text_of(item, "description"));
    m.homepage = text_of(item, "homepage");
    m.repo = text_of(item, "repo");
    // A licence may be a plain text or an object with an identifier. With any other form, or none,
    // the field stays empty.
    if (const auto licence = item.find("license"); licence != item.end()) {
      if (licence->is_string()) {
        m.license = licence->get<std::string>();
      } else if (licence->is_object()) {
        m.license = text_of(*licence, "identifier");
      }
    }
    if (const auto files = item.find("files"); files != item.end() && files->is_array()) {
      for (const auto& f : *files) {
        m.files.push_back({text_of(f, "url"), text_of(f, "hash"), text_of(f, "architecture")});
      }
    }
    if (m.manifest.empty() || !store::valid_repo(m.repo)) {
      return fail("manifests.json holds an entry without manifest name or repository");
    }
    out.manifests.push_back(std::move(m));
  }
  return {};
}

// Keeps the table order and reads the first two cells of a row; further cells are ignored, and so
// are empty lines.
Status read_casks(const fs::path& file, Sources& out) {
  auto text = slurp(file);
  if (!text) return std::move(text).take_error();
  std::istringstream lines(*text);
  std::string line;
  std::getline(lines, line);  // header
  std::set<std::string> repos;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    std::istringstream cells(line);
    Cask row;
    std::getline(cells, row.cask, '\t');
    std::getline(cells, row.repo, '\t');
    // The insert stands last so that a repository is recorded only once the row has passed the
    // other tests. A repository may occur in one row only, so it leads to a single cask.
    if (row.cask.empty() || !store::valid_repo(row.repo) || !repos.insert(row.repo).second) {
      return fail("casks.tsv: bad or repeated row: " + line);
    }
    out.casks.push_back(std::move(row));
  }
  return {};
}

// The project lines of each issue: "N、[name](…?target=https://github.com/owner/name)".
Status read_presentations(const fs::path& folder, Sources& out) {
  static const std::regex issue_file(R"(HelloGitHub(\d+)\.md)");
  static const std::regex project(
      R"(^\d+、\[[^\]]*\]\(https://hellogithub\.com/periodical/statistics/click\?target=https://github\.com/([^/)\s]+/[^/)\s]+)\))");
  std::vector<std::pair<unsigned, fs::path>> issues;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::smatch match;
    // The name needs its own variable, because `match` holds iterators into it that are read when
    // the number is taken.
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, match, issue_file)) {
      issues.emplace_back(static_cast<unsigned>(std::stoul(match[1])), entry.path());
    }
  }
  // Directory order is unspecified, so the issues are sorted by number, which puts 9 before 10
  // where file names would not. Since emplace never replaces an entry, this order is what makes
  // the earliest issue win.
  std::sort(issues.begin(), issues.end());
  for (const auto& [number, path] : issues) {
    auto text = slurp(path);
    if (!text) return std::move(text).take_error();
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
      std::smatch match;
      if (std::regex_search(line, match, project)) out.presented.emplace(lower(match[1]), number);
    }
  }
  return {};
}

}  // namespace

Result<Sources> read(const fs::path& folder) {
  Sources out;
  auto snapshot = slurp(folder / "open-source-mac-os-apps" / "SNAPSHOT");
  if (!snapshot) return std::move(snapshot).take_error();
  auto time = snapshot_time(trimmed(*snapshot));
  if (!time) return std::move(time).take_error();
  out.snapshot = *time;
  // The braced list is built before the loop starts, so all four readers run, in this order, even
  // if the first one fails. The loop then reports the first failure in that order, and `out` is
  // given up.
  for (auto status :
       {read_mac_apps(folder / "open-source-mac-os-apps", out),
        read_manifests(folder / "scoop-extras" / "manifests.json", out),
        read_casks(folder / "casks.tsv", out), read_presentations(folder / "hellogithub", out)}) {
    if (!status) return std::move(status).take_error();
  }
  return out;
}

}  // namespace sources
