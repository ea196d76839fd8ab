#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "http_fixture.h"
#include "json/strict.h"
#include "project/approvals.h"
#include "project/release_resolve.h"
#include "runtime/poisonable.h"
#include "store/fixtures/library.h"
#include "store/lock.h"

namespace testkit {

// The SHA-256 of the empty text.
inline const std::string empty_digest =
    "sha256:e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// The code host's download address of a file of `repo`'s release `tag`.
inline std::string download_address(const std::string& repo, const std::string& tag,
                                    const std::string& file) {
  return "https://github.com/" + repo + "/releases/download/" + tag + "/" + file;
}

// One element of a release's "assets" as the code host writes it, naming a file of `repo`'s
// release `tag`.
inline json::Value hosted_asset(const std::string& repo, const std::string& tag,
                                const std::string& name, const json::Value& digest = empty_digest,
                                const json::Value& size = 4096) {
  return json::Value{
      {"url", "https://api.github.com/repos/" + repo + "/releases/assets/1"},
      {"id", 1},
      {"name", name},
      {"label", nullptr},
      {"uploader", {{"login", "owner"}, {"id", 7}}},
      {"content_type", "application/octet-stream"},
      {"state", "uploaded"},
      {"size", size},
      {"digest", digest},
      {"download_count", 42},
      {"created_at", "2025-03-01T10:00:00Z"},
      {"browser_download_url", download_address(repo, tag, name)},
  };
}

// A latest-release answer of the code host; `extra` replaces or adds members.
inline std::string hosted_release(const std::string& repo, const std::string& tag,
                                  const std::vector<json::Value>& assets,
                                  const json::Value& extra = json::Value::object()) {
  json::Value release{
      {"url", "https://api.github.com/repos/" + repo + "/releases/1"},
      {"html_url", "https://github.com/" + repo + "/releases/tag/" + tag},
      {"id", 1},
      {"tag_name", tag},
      {"target_commitish", "main"},
      {"name", "Release " + tag},
      {"draft", false},
      {"prerelease", false},
      {"created_at", "2025-03-01T09:00:00Z"},
      {"published_at", "2025-03-01T09:30:00Z"},
      {"assets", json::Value::array()},
      {"body", "## 更新\n- 修复崩溃"},
  };
  for (const auto& one : assets) release["assets"].push_back(one);
  release.update(extra);
  return json::write(release);
}

// The outside catalog service's answer for an application in the given state.
inline std::string service_state(const std::string& state) {
  return json::write(json::Value{{"name", "App"}, {"security", {{"state", state}}}});
}

inline const httplib::Headers json_type = {{"Content-Type", "application/json; charset=utf-8"}};

// A library in a temporary folder, the approval map, a monotonic clock that moves only when a
// test moves it, and the loopback code host and catalog service.
class ResolveTest : public HttpTest {
 protected:
  fixtures::Library library;
  runtime::Poisonable<Storage> storage{library.open()};
  release::Approvals approvals;
  std::shared_ptr<release::Moment> now =
      std::make_shared<release::Moment>(release::Moment{} + std::chrono::hours(10));
  Endpoints values = endpoints();
  net::Client client = shared_client();

  release::Context context() {
    return release::Context{client, storage, approvals,
                            values, "ARM64", [now = now] { return *now; }};
  }

  void advance(std::chrono::seconds by) { *now += by; }

  // Replaces the working catalog's applications and the project index.
  void set_catalog(std::vector<json::Value> apps, catalog::ProjectIndex projects = {}) {
    auto held = lock_storage(storage);
    if (!held) throw std::runtime_error(held.error());
    (*held)->catalog().apps = std::move(apps);
    (*held)->projects = std::make_shared<const catalog::ProjectIndex>(std::move(projects));
  }

  static std::string latest(const std::string& repo) {
    return "https://api.github.com/repos/" + repo + "/releases/latest";
  }
  static std::string status_address(const std::string& repo) {
    return "https://catalog.example/api/v1/apps/" + repo;
  }
  static std::string latest_target(const std::string& repo) {
    return "/repos/" + repo + "/releases/latest";
  }
  static std::string status_target(const std::string& repo) { return "/api/v1/apps/" + repo; }

  // The release recorded for repo that approves a download at the clock's moment.
  Result<Release> approved(const std::string& repo) {
    return release::approved(approvals, repo, *now);
  }

  std::size_t entries() {
    auto map = lock_storage(approvals);
    if (!map) throw std::runtime_error(map.error());
    return (*map)->size();
  }
};

// "error:" and the sentence, or the outcome's own description.
template <class T>
std::string error_of(const Result<T>& result) {
  return result ? std::string("ok") : "error:" + result.error();
}

}  // namespace testkit
