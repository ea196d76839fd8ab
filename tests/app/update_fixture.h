#pragma once

#include <string>
#include <vector>

#include "download/hasher.h"
#include "fakes/answers.h"
#include "fakes/fake_host.h"
#include "fixture.h"
#include "json/strict.h"
#include "project/resolve_fixture.h"
#include "support/files.h"

namespace apptest {

// The build settings of Tavelo's update sources as the tests name them.
inline Endpoints update_endpoints() {
  Endpoints endpoints;
  endpoints.tavelo_owner = "tavelo-app";
  endpoints.update_mirror = "https://www.modelscope.cn/tavelo-app/updates.git";
  endpoints.hub_domain = "modelscope.cn";
  endpoints.hub_lfs_host = "lfs.modelscope.cn";
  return endpoints;
}

inline std::string sha256_of(const std::string& bytes) {
  download::Hasher hasher = download::Hasher::sha256();
  hasher.update(bytes);
  return hasher.hex();
}

// The code host's release API for Tavelo, its package addresses and the model hub, on the
// loopback fake; a core on Apple silicon that speaks to them.
class UpdateTest : public ::testing::Test {
 protected:
  fakes::FakeHost https;
  Core core{"1", https.net_config(), update_endpoints()};
  std::string package = std::string(5000, 'p') + "end";

  void TearDown() override { core.settle(); }

  static std::string file_for(const std::string& version) {
    return "Tavelo-" + version + "-macos-arm64.dmg";
  }
  static std::string package_address(const std::string& version, const std::string& file) {
    return "https://github.com/tavelo-app/Tavelo/releases/download/v" + version + "/" + file;
  }
  static std::string latest() {
    return "https://api.github.com/repos/tavelo-app/Tavelo/releases/latest";
  }

  json::Value asset(const std::string& version, const std::string& file, const json::Value& digest,
                    const json::Value& size) const {
    return json::Value{{"name", file},
                       {"size", size},
                       {"digest", digest},
                       {"browser_download_url", package_address(version, file)}};
  }
  json::Value asset(const std::string& version) const {
    return asset(version, file_for(version), "sha256:" + sha256_of(package),
                 static_cast<std::uint64_t>(package.size()));
  }

  // The latest release answer; `extra` replaces or adds members.
  static std::string release(const std::string& tag, const std::vector<json::Value>& assets,
                             const json::Value& extra = json::Value::object()) {
    json::Value value{{"tag_name", tag},
                      {"draft", false},
                      {"prerelease", false},
                      {"published_at", "2026-12-01T08:00:00Z"},
                      {"body", "## 更新\n- **Fixed** `crash`\n## SHA256\nabc"},
                      {"assets", json::Value::array()}};
    for (const auto& one : assets) value["assets"].push_back(one);
    value.update(extra);
    return json::write(value);
  }

  void serve_release(const std::string& text) {
    https.route(latest(), fakes::answer(200, text, testkit::json_type));
  }
  void serve_version(const std::string& version) {
    serve_release(release("v" + version, {asset(version)}));
  }

  // The package download address answers like the code host: a redirect to the release-asset
  // host, which serves `bytes`.
  void serve_package(const std::string& version, fakes::Handler asset_host) {
    const std::string file = file_for(version);
    const std::string stored = "https://release-assets.githubusercontent.com/tavelo/" + file;
    https.route(package_address(version, file), fakes::redirect(302, stored));
    https.route(stored, std::move(asset_host));
  }

  std::size_t requests_to(const std::string& host, const std::string& target) const {
    std::size_t count = 0;
    for (const auto& seen : https.requests())
      count += seen.host == host && seen.target == target ? 1 : 0;
    return count;
  }
};

}  // namespace apptest
