#pragma once

#include <cstdint>
#include <string>

#include "http_fixture.h"
#include "project/readme_cache.h"
#include "project/readme_fetch.h"
#include "runtime/poisonable.h"
#include "store/fixtures/library.h"
#include "store/lock.h"
#include "support/sqlite_clock.h"

namespace testkit {

// A library whose catalog holds "acme/Rocket", behind its storage lock, and the loopback code
// host with the shared client. The library's clock stands still, so ages are exact.
class ReadmeTest : public HttpTest {
 protected:
  testkit::SqliteClock sqlite_clock{1'800'000'000};
  static constexpr const char* raw_readme =
      "https://raw.githubusercontent.com/acme/Rocket/HEAD/README.md";
  static constexpr const char* api_readme = "https://api.github.com/repos/acme/Rocket/readme";

  fixtures::Library library;
  runtime::Poisonable<Storage> storage{library.open()};
  net::Client client = shared_client();

  Result<ReadmeDocument> document(const std::string& key, const std::string& repo = "acme/Rocket") {
    return project::document(client, storage, endpoints(), key, repo);
  }

  // Runs statements on the library under the storage lock.
  void run(const std::string& sql) {
    auto held = storage.lock();
    if (!held) throw std::runtime_error("storage poisoned");
    fixtures::run(**held, sql);
  }

  std::int64_t integer(const std::string& sql) {
    auto held = storage.lock();
    if (!held) throw std::runtime_error("storage poisoned");
    return fixtures::integer(**held, sql);
  }

  // Dates the row of the key back by that many seconds.
  void age(const std::string& key, int seconds) {
    run("UPDATE readmes SET stamp=unixepoch()-" + std::to_string(seconds) + " WHERE repo='" + key +
        "'");
  }

  std::size_t requests() const { return https.requests().size(); }
};

}  // namespace testkit
