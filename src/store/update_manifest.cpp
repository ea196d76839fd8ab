/*
 * Builds the package name and the JSON forms of a self-update release and decides whether it is
 * newer than the running version. `check` looks at the versions alone; the remaining fields are
 * covered by `Manifest::validate`.
 */
#include "store/update_manifest.h"

#include "text/semver.h"

namespace update {
namespace {

constexpr const char* invalid_manifest = "魔搭更新清单无效，请稍后重新检查";

}  // namespace

json::Ordered Manifest::to_json() const {
  json::Ordered out = json::Ordered::object();
  out["version"] = version;
  out["target"] = target;
  out["file"] = file;
  out["size"] = size;
  out["sha256"] = sha256;
  out["publishedAt"] = published_at;
  out["notes"] = notes;
  return out;
}

json::Ordered UpdateStatus::to_json() const {
  json::Ordered out = json::Ordered::object();
  out["source"] = source;
  out["available"] = available;
  out["release"] = release.to_json();
  return out;
}

// The comparison is exact, so "arm64" in lower case gives "macos-x64".
std::string_view target_word(std::string_view architecture) {
  return architecture == "ARM64" ? "macos-arm64" : "macos-x64";
}

// Version "0.6.0" with "macos-x64" gives "Tavelo-0.6.0-macos-x64.dmg". The version is inserted as
// given, so callers pass one they have already parsed.
Result<std::string> manifest_for(std::string_view version, std::string_view target) {
  if (target != "macos-arm64" && target != "macos-x64") return fail(invalid_manifest);
  return "Tavelo-" + std::string(version) + "-" + std::string(target) + ".dmg";
}

Result<UpdateStatus> Manifest::check(std::string_view running, std::string_view source) const {
  const auto offered = semver::parse(version);
  const auto current = semver::parse(running);
  if (!offered || !current) return fail(invalid_manifest);
  // Only a strictly newer version is available: against 0.6.0, an offered 0.6.0 gives false and
  // 0.7.0 gives true.
  return UpdateStatus{std::string(source), semver::compare(*offered, *current) > 0, *this};
}

}  // namespace update
