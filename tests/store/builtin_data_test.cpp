// Checks the committed built-in data sets against the forms the catalog code relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "json/strict.h"
#include "store/names.h"

namespace {

namespace fs = std::filesystem;
using json::Value;

// These checks read the JSON files of the source tree, not the data embedded in the program.
const fs::path data_folder = fs::path(TAVELO_SOURCE_DIR) / "data";

// Changes ASCII letters alone, whatever the locale. The result serves as the key wherever two
// spellings of a repository must count as one.
std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A file that cannot be read or parsed fails the running test and yields a null value, so the
// remaining files still load. Binary mode hands the parser the bytes as they are on disk.
Value load(const std::string& name) {
  std::ifstream in(data_folder / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = json::parse(text.str());
  EXPECT_TRUE(parsed.ok()) << name << ": " << (parsed.ok() ? "" : parsed.error());
  return parsed.ok() ? *parsed : Value();
}

struct Data {
  Value catalog = load("catalog.json");
  Value windows = load("windows.json");
  Value github = load("github.json");
  Value practical = load("practical.json");
  Value casks = load("casks.json");
};

// The files are loaded on the first call and then shared read-only by the tests here, so a parse
// failure is reported in whichever test asks first.
const Data& data() {
  static const Data loaded;
  return loaded;
}

const std::string web = "https://github.com/";

// contains is asked first, so app[key] is read only when the key is there.
bool is_text(const Value& app, const char* key) {
  return app.contains(key) && app[key].is_string();
}
bool text_or_null(const Value& app, const char* key) {
  return !app.contains(key) || app[key].is_null() || app[key].is_string();
}
bool unsigned_integer(const Value& value) {
  return value.is_number_unsigned() ||
         (value.is_number_integer() && value.get<std::int64_t>() >= 0);
}

// The per-app rules a catalog text must meet for `platform` ("macos" or "windows").
::testing::AssertionResult valid_app(const Value& app, const std::string& platform) {
  // Checked ahead of the rest because the later messages begin with this name.
  if (!is_text(app, "fullName")) return ::testing::AssertionFailure() << "fullName";
  const std::string full = app["fullName"];
  const std::string where = full + ": ";
  if (!store::valid_repo(full)) return ::testing::AssertionFailure() << where << "repository";
  // valid_repo has passed the name, so the slash is expected to be there.
  // "zenangst/KeyboardCowboy" splits at 8 into owner "zenangst" and name "KeyboardCowboy". A
  // missing owner or name reads as null, which equals no text and so fails.
  const auto slash = full.find('/');
  if (app.value("owner", Value()) != full.substr(0, slash) ||
      app.value("name", Value()) != full.substr(slash + 1)) {
    return ::testing::AssertionFailure() << where << "owner or name";
  }
  if (!app.contains("stars") || !unsigned_integer(app["stars"]))
    return ::testing::AssertionFailure() << where << "stars";
  for (const char* key : {"license", "description", "pushedAt"}) {
    if (!is_text(app, key)) return ::testing::AssertionFailure() << where << key;
  }
  // Unlike the three keys above, these may be missing or null, but a value of another type is
  // refused.
  for (const char* key : {"language", "icon", "version"}) {
    if (!text_or_null(app, key)) return ::testing::AssertionFailure() << where << key;
  }
  if (app.contains("screenshots") && !app["screenshots"].is_null()) {
    if (!app["screenshots"].is_array())
      return ::testing::AssertionFailure() << where << "screenshots";
    for (const auto& shot : app["screenshots"]) {
      if (!shot.is_string()) return ::testing::AssertionFailure() << where << "screenshots";
    }
  }
  if (!app.contains("topics") || !app["topics"].is_array())
    return ::testing::AssertionFailure() << where << "topics";
  // A missing downloads key or a missing platform ends up as null here, and the is_object test
  // below turns that into a failure.
  const Value entry = app.value("downloads", Value::object()).value(platform, Value());
  // rfind limited to position 0 tests for a prefix: it gives 0 only if the address starts with the
  // text. The file must therefore lie among the releases of the app's own repository, spelled as
  // in fullName.
  if (!entry.is_object() || entry.value("file", false) != true || !entry.contains("size") ||
      !unsigned_integer(entry["size"]) || !is_text(entry, "name") || !is_text(entry, "url") ||
      entry["url"].get<std::string>().rfind(web + full + "/releases/download/", 0) != 0) {
    return ::testing::AssertionFailure() << where << "no valid " << platform << " download";
  }
  return ::testing::AssertionSuccess();
}

// A download entry either names a real file with its digest, or marks availability only:
// the bare release-files address, no name, size 0 and no digest.
::testing::AssertionResult honest_download(const std::string& full, const Value& entry) {
  const std::string prefix = web + full + "/releases/download/";
  const std::string url = entry.value("url", "");
  // An address that stops right after "download/" names no file, so this is the entry that marks
  // availability.
  if (url == prefix) {
    // The defaults are values that fail the test: a missing name reads as "?" and a missing size
    // as 1, so both keys have to be written out.
    if (entry.value("name", "?") == "" && entry.value("size", 1) == 0 &&
        !entry.contains("digest")) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << full << ": availability entry claims a file";
  }
  const std::string name = entry.value("name", "");
  // The address must start with the prefix and, having failed the test for equality above, goes on
  // beyond it. The size has to be 0 in this form too, and the default of 1 again catches a missing
  // key.
  if (url.rfind(prefix, 0) != 0 || name.empty() ||
      !release::valid_digest(entry.value("digest", "")) || entry.value("size", 1) != 0) {
    return ::testing::AssertionFailure()
           << full << ": file entry without address, name or digest: " << url;
  }
  return ::testing::AssertionSuccess();
}

void expect_honest_downloads(const Value& apps) {
  for (const auto& app : apps) {
    // Curated entries may leave downloads out or set it to null; valid_app is what demands a
    // download from the catalog apps.
    if (!app.contains("downloads") || app["downloads"].is_null()) continue;
    for (const auto& [platform, entry] : app["downloads"].items()) {
      EXPECT_TRUE(platform == "macos" || platform == "windows")
          << app["fullName"] << " " << platform;
      EXPECT_TRUE(honest_download(app["fullName"], entry));
    }
  }
}

// The whole text must match: month 13, hour 24 and second 60 are refused, and so is a time without
// three decimals or the closing Z. The static regex is compiled once.
bool rfc3339_millis(const std::string& text) {
  static const std::regex form(
      R"(\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])T([01]\d|2[0-3]):[0-5]\d:[0-5]\d\.\d{3}Z)");
  return std::regex_match(text, form);
}

const std::set<std::string> categories = {
    "developer", "ai",    "system", "productivity", "graphics", "servers",      "reading",
    "network",   "media", "games",  "privacy",      "other",    "communication"};
// Keys that the curated lists and the Windows catalog may add to an app. The main catalog must
// carry none of them.
const std::set<std::string> overlay = {"manifest",     "title",  "summary",   "localCategory",
                                       "projectIssue", "github", "community", "reference",
                                       "practical",    "access"};

TEST(BuiltinData, BothCatalogsHoldOnlyValidAppsForTheirPlatform) {
  struct Case {
    const char* name;
    const Value* text;
    const char* platform;
  };
  for (const Case& c : {Case{"catalog.json", &data().catalog, "macos"},
                        Case{"windows.json", &data().windows, "windows"}}) {
    SCOPED_TRACE(c.name);
    const Value& catalog = *c.text;
    // ASSERT stops the test here, because the lines below read keys that the null value of a
    // failed load does not have.
    ASSERT_TRUE(catalog.is_object());
    EXPECT_TRUE(rfc3339_millis(catalog.value("generatedAt", "")));
    ASSERT_TRUE(catalog["apps"].is_array());
    EXPECT_FALSE(catalog["apps"].empty());
    std::set<std::string> names;
    for (const auto& app : catalog["apps"]) {
      EXPECT_TRUE(valid_app(app, c.platform));
      // insert reports whether the lower-cased name was new, so two spellings of one repository in
      // the same catalog fail.
      EXPECT_TRUE(names.insert(lower(app.value("fullName", ""))).second)
          << app["fullName"] << " twice";
    }
    expect_honest_downloads(catalog["apps"]);
  }
}

TEST(BuiltinData, MainCatalogCarriesNoOverlayKeysAndWindowsAppsNameTheirManifest) {
  for (const auto& app : data().catalog["apps"]) {
    for (const auto& key : overlay)
      EXPECT_FALSE(app.contains(key)) << app["fullName"] << " has " << key;
  }
  std::set<std::string> main;
  for (const auto& app : data().catalog["apps"]) main.insert(lower(app["fullName"]));
  // regex_match covers the whole value: one JSON file directly inside Extras, with no deeper
  // folder.
  static const std::regex manifest(R"(Extras/[^/]+\.json)");
  for (const auto& app : data().windows["apps"]) {
    EXPECT_TRUE(std::regex_match(app.value("manifest", ""), manifest)) << app["fullName"];
    EXPECT_FALSE(app["downloads"].contains("macos")) << app["fullName"];
    // Both sides are lower-cased, so a repository cannot stand in the two catalogs under different
    // spellings.
    EXPECT_FALSE(main.contains(lower(app["fullName"])))
        << app["fullName"] << " is also a macOS app";
  }
}

TEST(BuiltinData, CuratedListsHaveTheirKeysAndNameTheirSources) {
  // Shared by both lists on purpose of the rule below: an entry of practical.json that github.json
  // already holds counts as curated twice.
  std::set<std::string> seen;
  for (const Value* list : {&data().github, &data().practical}) {
    ASSERT_TRUE(list->is_array());
    for (const auto& entry : *list) {
      const std::string full = entry.value("fullName", "");
      SCOPED_TRACE(full);
      EXPECT_TRUE(store::valid_repo(full));
      EXPECT_TRUE(seen.insert(lower(full)).second) << "curated twice";
      for (const char* key : {"title", "summary", "description", "license", "pushedAt", "url",
                              "homepage", "avatar"}) {
        EXPECT_TRUE(is_text(entry, key)) << key;
      }
      EXPECT_FALSE(entry.value("title", "").empty());
      EXPECT_FALSE(entry.value("summary", "").empty());
      EXPECT_TRUE(categories.contains(entry.value("localCategory", ""))) << entry["localCategory"];
      // The value must be the boolean true; a missing key reads as false and fails.
      EXPECT_EQ(entry.value("github", false), true);
      EXPECT_TRUE(entry["topics"].is_array());
      EXPECT_TRUE(unsigned_integer(entry["stars"]));
      EXPECT_TRUE(is_text(entry, "version"));
      EXPECT_FALSE(entry.contains("manifest"));
      EXPECT_FALSE(entry.contains("access"));
      // The address is put together from fullName, so the two must agree letter by letter.
      EXPECT_EQ(entry.value("url", ""), web + full);
    }
    expect_honest_downloads(*list);
  }
  for (const auto& entry : data().github) {
    EXPECT_FALSE(entry.contains("practical")) << entry["fullName"];
    // In this list community and reference go together: with community, the reference must be the
    // address of a numbered issue; without it, there must be no reference.
    if (entry.contains("community")) {
      EXPECT_EQ(entry["community"], "HelloGitHub");
      static const std::regex issue(
          R"(https://github\.com/521xueweihan/HelloGitHub/blob/master/content/HelloGitHub\d+\.md)");
      EXPECT_TRUE(std::regex_match(entry.value("reference", ""), issue)) << entry["fullName"];
    } else {
      EXPECT_FALSE(entry.contains("reference")) << entry["fullName"];
    }
  }
  // Gives the one reference address that belongs to each value of practical. A new source list
  // needs a row here before its entries can pass.
  const std::map<std::string, std::string> lists = {
      {"open-source-mac-os-apps", "https://github.com/serhii-londar/open-source-mac-os-apps"},
      {"Scoop Extras", "https://github.com/ScoopInstaller/Extras"}};
  for (const auto& entry : data().practical) {
    EXPECT_FALSE(entry.contains("community")) << entry["fullName"];
    const auto list = lists.find(entry.value("practical", ""));
    // Has to be an ASSERT, since the next line reads through the iterator and end() must not be
    // dereferenced.
    ASSERT_NE(list, lists.end()) << entry["fullName"];
    EXPECT_EQ(entry.value("reference", ""), list->second) << entry["fullName"];
  }
}

// The working catalog as the build makes it: main apps with a macOS download, then curated
// entries that match no main app and offer a macOS file.
TEST(BuiltinData, WorkingCatalogReachesTwoHundredMacAppsAndHoldsEveryCaskRepository) {
  std::set<std::string> main_lower;
  std::set<std::string> working;
  for (const auto& app : data().catalog["apps"]) {
    // Two sets for two kinds of comparison: main_lower finds matches without regard to case, while
    // working keeps the exact spelling that the cask rows are held against.
    main_lower.insert(lower(app["fullName"]));
    working.insert(app["fullName"]);
  }
  for (const Value* list : {&data().github, &data().practical}) {
    for (const auto& entry : *list) {
      // An entry with no downloads key, no macos part or no file flag counts as offering no Mac
      // file.
      const bool mac_file = entry.value("downloads", Value::object())
                                .value("macos", Value::object())
                                .value("file", false);
      // A curated entry that matches a main app adds nothing, because that app is already in the
      // set under its own spelling.
      if (!main_lower.contains(lower(entry["fullName"])) && mac_file)
        working.insert(entry["fullName"]);
    }
  }
  EXPECT_GE(working.size(), 200u);

  ASSERT_TRUE(data().casks.is_array());
  // The count is fixed, and the first and last rows are fixed below, so adding or removing a cask
  // means changing this test as well.
  EXPECT_EQ(data().casks.size(), 48u);
  std::set<std::string> repos, names;
  for (const auto& row : data().casks) {
    const std::string repo = row.value("repo", "");
    // The lookup is exact, so a cask row must write the repository with the same capitals as the
    // catalog.
    EXPECT_TRUE(working.contains(repo)) << repo << " is no catalog app";
    EXPECT_TRUE(repos.insert(repo).second) << repo;
    EXPECT_TRUE(names.insert(row.value("cask", "")).second) << row;
  }
  EXPECT_EQ(data().casks.front(), (Value{{"cask", "iina"}, {"repo", "iina/iina"}}));
  EXPECT_EQ(data().casks.back(),
            (Value{{"cask", "keyboard-cowboy"}, {"repo", "zenangst/KeyboardCowboy"}}));
}

}  // namespace
