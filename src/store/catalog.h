#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "json/strict.h"
#include "runtime/result.h"

namespace catalog {

// Platforms a catalog download can be for; `Windows` orders first.
enum class Platform { Windows, Macos };

// "windows" or "macos".
std::string_view word(Platform platform);

}  // namespace catalog

// The software catalog: when it was produced, its applications as dynamic JSON objects in
// catalog order, and the computed map of platforms with a known download per repository.
struct Catalog {
  std::string generated_at;
  std::vector<json::Value> apps;
  std::map<std::string, std::vector<catalog::Platform>> platforms;

  // Compact JSON with the keys "generatedAt", "apps", "platforms" in this order; app objects
  // with their keys sorted. Fails only with the JSON writer's own text.
  Result<std::string> to_json() const;
  // Reads back what `to_json` wrote; fails with "目录格式无效" for any other text.
  static Result<Catalog> from_json(std::string_view text);
};

namespace catalog {

// Repository to the platforms with a valid download, filled while a catalog text is read.
using PlatformIndex = std::unordered_map<std::string, std::vector<Platform>>;

// Checks one catalog app for the wanted platform. Records every valid download of a
// well-formed app in `platforms`, also for apps it refuses; true only when the app brought a
// download for `wanted` that its repository did not have yet.
bool valid_app(PlatformIndex& platforms, Platform wanted, const json::Value& app);

// Reads one catalog text strictly and keeps the apps that `valid_app` accepts, in order.
// Fails with "目录格式无效" for text that is not a catalog, and with
// "未找到适用于当前系统的有效目录" when no app is left or `generatedAt` is not of the form
// YYYY-MM-DDTHH:MM:SS.fffZ with a real date and time.
Result<Catalog> parse(std::string_view text, Platform wanted);

// The five data texts the working catalog is assembled from. The program passes the
// built-in ones (`builtin()`); tests pass small fixtures of the same forms.
struct Builtin {
  std::string_view main;       // the main catalog text
  std::string_view windows;    // the catalog of Windows-only downloads
  std::string_view github;     // curated list of projects
  std::string_view practical;  // curated list of practical applications
  std::string_view projects;   // the project index: repository to category tags
  // What `prepare` makes of the texts above, worked out once by the data generator; empty
  // when not prepared, and then worked out from the texts where it is needed.
  std::string_view windows_names = {};
  std::string_view working = {};
};

// The data sets built into the program, prepared. Safe from any thread.
const Builtin& builtin();

// What the working catalog needs of the built-in texts, worked out ahead of time.
struct Prepared {
  // A JSON array: the repositories that the Windows catalog gives a valid Windows download,
  // in its order. This is all the working catalog takes from that catalog.
  std::string windows_names;
  // The working catalog of the main catalog alone (`load` with nothing stored), as `to_json`
  // writes it.
  std::string working;
};

// The repositories that the Windows catalog gives a valid Windows download, in its order: the
// prepared list when there is one, else read from the Windows catalog (failing as `parse` does).
Result<std::vector<std::string>> windows_repositories(const Builtin& builtin);

// Works both out of the texts, ignoring any prepared ones; fails as `load` does.
Result<Prepared> prepare(const Builtin& texts);

// Turns a main catalog parsed for macOS into the working catalog: strips the keys only the
// curated lists may supply, adds the Windows-only downloads to `platforms`, merges the curated
// entries into matching apps (names compared without regard to ASCII case) and appends the
// others that have a macOS download or an access label.
Result<Catalog> build(Catalog main, const Builtin& builtin);

// The catalog the library opens with: the built-in main catalog parsed for macOS, or the
// stored catalog text when it parses and is not older, then built into the working catalog.
// `stored` is the stored catalog text, or nothing when none could be read.
Result<Catalog> load(const Builtin& builtin, std::optional<std::string_view> stored);

// Repositories of the project index, compared exactly.
using ProjectIndex = std::set<std::string, std::less<>>;

// Reads the project index text: an object from repository name to a list of tag texts.
// Fails with "project index" when the text is not of that form.
Result<ProjectIndex> parse_project_index(std::string_view text);

}  // namespace catalog
