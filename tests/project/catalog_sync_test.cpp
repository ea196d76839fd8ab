/*
 * Exercises project::sync_catalog, which downloads the catalog file, checks its age and content
 * and stores it behind the storage lock. The tests hold it to an order: fetch, check, store the
 * text, make the catalog current, then run the callback once. A failure up to the store leaves the
 * current catalog in place and the callback uncalled, while a failure in the callback is reported
 * with the new catalog already current.
 */
#include "project/catalog_sync.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "http_fixture.h"
#include "runtime/poisonable.h"
#include "store/fixtures/library.h"

namespace {

using fixtures::app;
using fixtures::catalog_text;

// The built-in catalog of the fixture library was generated at this moment.
const std::string builtin_at = "2025-06-01T08:30:00.000Z";
const std::string catalog_file =
    "https://raw.githubusercontent.com/tavelo-service/catalog/main/apps/web/data/catalog.json";

// A fixture library behind its storage lock, synced from the loopback raw-file host.
class CatalogSync : public testkit::HttpTest {
 protected:
  // Declared before storage, which is opened from it. Members are built in this order and
  // destroyed in reverse, so the storage goes first.
  fixtures::Library library;
  runtime::Poisonable<Storage> storage{library.open()};
  net::Client client = shared_client();
  int forgotten = 0;
  Status forget_answer;

  // Static because it supplies the default argument of sync(), where no object is available. Plain
  // endpoints() yields no catalog address, as the last test shows.
  static Endpoints service() {
    Endpoints values = endpoints();
    values.catalog_repository = "tavelo-service/catalog";
    return values;
  }

  Result<std::string> sync(const Endpoints& values = service()) {
    // The callback counts its calls and returns forget_answer, a success unless a test sets it, so
    // a test can make this last step fail.
    return project::sync_catalog(client, storage, values, library.data.builtin(), [this] {
      ++forgotten;
      return forget_answer;
    });
  }

  runtime::Poisonable<Storage>::Guard held() {
    auto guard = storage.lock();
    // Throws because a GoogleTest ASSERT cannot be used in a function that returns a value.
    // Callers use the guard as a temporary, so the lock is released at the end of their statement
    // and a later sync() can take it.
    if (!guard) throw std::runtime_error("storage poisoned");
    return std::move(*guard);
  }

  // The stored catalog text of cache row 1, or nothing.
  std::optional<std::string> stored(Storage& library_storage) {
    auto statement = library_storage.connection.prepare("SELECT payload FROM cache WHERE id=1");
    auto row = statement->step();
    if (!*row) return std::nullopt;
    return *statement->text(0);
  }
};

TEST_F(CatalogSync, OlderEqualNewerAndInvalidCatalogs) {
  const std::vector<json::Value> two_apps = {app("acme", "Rocket"), app("new", "Thing")};
  struct Case {
    std::string name;
    std::string text;
    std::string error;  // empty when accepted
  };
  // The limit is the built-in time, 08:30:00.000: one millisecond earlier is refused, the same
  // moment is accepted. February 30 of 2026 would be newer but is no real date, so it is refused
  // with the message used for a catalog without a macOS download.
  const std::vector<Case> cases = {
      {"one millisecond older", catalog_text(two_apps, "2025-06-01T08:29:59.999Z"),
       "远端目录时间较早，已保留本地版本"},
      {"a year older", catalog_text(two_apps, "2024-06-01T08:30:00.000Z"),
       "远端目录时间较早，已保留本地版本"},
      {"equal", catalog_text(two_apps, builtin_at), ""},
      {"newer", catalog_text(two_apps, "2025-06-01T08:30:00.001Z"), ""},
      {"not json", "{\"generatedAt\":", "目录格式无效"},
      {"not a catalog", R"({"apps":"none"})", "目录格式无效"},
      {"no macOS download",
       catalog_text({app("win", "Only", {"windows"})}, "2026-01-01T00:00:00.000Z"),
       "未找到适用于当前系统的有效目录"},
      {"impossible date", catalog_text(two_apps, "2026-02-30T00:00:00.000Z"),
       "未找到适用于当前系统的有效目录"},
  };
  for (const Case& c : cases) {
    // A new library per case, since an accepted catalog would stay stored and upset the checks of
    // later cases.
    fixtures::Library fresh;
    runtime::Poisonable<Storage> fresh_storage{fresh.open()};
    int calls = 0;
    https.route(catalog_file,
                fakes::answer(200, c.text, {{"Content-Type", "text/plain; charset=utf-8"}}));

    auto answer =
        project::sync_catalog(client, fresh_storage, service(), fresh.data.builtin(), [&] {
          ++calls;
          return Status{};
        });

    auto guard = fresh_storage.lock();
    ASSERT_TRUE(guard);
    Storage& after = **guard;
    if (c.error.empty()) {
      ASSERT_TRUE(answer) << c.name << ": " << answer.error();
      // The caller gets the catalog as the storage writes it, whereas the cache row checked below
      // keeps the downloaded text unchanged.
      EXPECT_EQ(*answer, *after.catalog().to_json()) << c.name;
      EXPECT_EQ(json::parse(*answer)->at("generatedAt"), json::parse(c.text)->at("generatedAt"));
      EXPECT_EQ(fixtures::app_names(after.catalog()),
                (std::vector<std::string>{"acme/Rocket", "new/Thing"}))
          << c.name;
      EXPECT_EQ(stored(after), c.text) << c.name;
      EXPECT_EQ(calls, 1) << c.name;
    } else {
      // An unexpected success is compared as the word accepted, so the error is not read from a
      // result that has none.
      EXPECT_EQ(answer ? "accepted" : answer.error(), c.error) << c.name;
      EXPECT_EQ(after.catalog().generated_at, builtin_at) << c.name;
      EXPECT_EQ(fixtures::app_names(after.catalog()), std::vector<std::string>{"acme/Rocket"});
      EXPECT_EQ(stored(after), std::nullopt) << c.name;
      EXPECT_EQ(calls, 0) << c.name;
    }
  }
}

TEST_F(CatalogSync, DownloadFailuresChangeNothing) {
  struct Case {
    fakes::Handler handler;
    std::string error;
  };
  const std::vector<Case> cases = {
      {fakes::answer(404, "404: Not Found"), "未找到公开的正式版本"},
      {fakes::answer(429, "", {{"Retry-After", "60"}}), "接口访问受限，请稍后重试"},
      {fakes::answer(500), "服务暂不可用（HTTP 500）"},
      {fakes::answer(200, "\xFF\xFE"), "响应编码无效"},
      {fakes::redirect(302, "https://elsewhere.example/catalog.json"),
       "连接失败，请检查网络后重试"},
  };
  for (const Case& c : cases) {
    https.route(catalog_file, c.handler);
    auto answer = sync();
    EXPECT_EQ(answer ? "accepted" : answer.error(), c.error);
  }
  // The cases share one library, so a change made by any of the five would show here.
  EXPECT_EQ(held()->catalog().generated_at, builtin_at);
  EXPECT_EQ(stored(*held()), std::nullopt);
  EXPECT_EQ(forgotten, 0);
}

TEST_F(CatalogSync, AcceptedCatalogOutlivesARestart) {
  const std::string text = catalog_text({app("new", "Thing")}, "2025-09-01T00:00:00.000Z");
  https.route(catalog_file, fakes::answer(200, text));
  ASSERT_TRUE(sync());
  const auto seen = https.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].host, "raw.githubusercontent.com");
  EXPECT_EQ(seen[0].target, "/tavelo-service/catalog/main/apps/web/data/catalog.json");
  EXPECT_EQ(seen[0].header("User-Agent"), "Tavelo/0.6.0");
  EXPECT_EQ(seen[0].header("Accept"), "");

  // Opened anew from the same library, so the catalog must come from the store; the built-in one
  // would show its June date.
  Storage reopened = library.open();
  EXPECT_EQ(reopened.catalog().generated_at, "2025-09-01T00:00:00.000Z");
  EXPECT_EQ(fixtures::app_names(reopened.catalog()), std::vector<std::string>{"new/Thing"});
}

TEST_F(CatalogSync, APoisonedConfirmationLockLeavesTheNewCatalogCurrent) {
  const std::string text = catalog_text({app("new", "Thing")}, "2025-09-01T00:00:00.000Z");
  https.route(catalog_file, fakes::answer(200, text));
  // Makes the callback fail after the store, so sync reports an error although the new catalog
  // stays.
  forget_answer = fail("数据暂时不可用");
  auto answer = sync();
  EXPECT_EQ(answer ? "accepted" : answer.error(), "数据暂时不可用");
  EXPECT_EQ(forgotten, 1);
  EXPECT_EQ(held()->catalog().generated_at, "2025-09-01T00:00:00.000Z");
  EXPECT_EQ(stored(*held()), text);
}

TEST_F(CatalogSync, APoisonedStorageLockStoresNothing) {
  https.route(catalog_file,
              fakes::answer(200, catalog_text({app("new", "Thing")}, "2025-09-01T00:00:00.000Z")));
  storage.poison();
  auto answer = sync();
  EXPECT_EQ(answer ? "accepted" : answer.error(), "数据暂时不可用");
  EXPECT_EQ(forgotten, 0);
  // held() would throw on the poisoned lock, so the check opens the library a second time.
  Storage reopened = library.open();
  EXPECT_EQ(stored(reopened), std::nullopt);
  EXPECT_EQ(reopened.catalog().generated_at, builtin_at);
}

TEST_F(CatalogSync, AFailedStoreKeepsTheCurrentCatalog) {
  // The trigger aborts the insert into cache, and its message must reach the caller unchanged. The
  // catalog in memory must still have the built-in time, so it may be replaced only after the
  // store has succeeded.
  fixtures::run(*held(),
                "CREATE TRIGGER refuse_catalog BEFORE INSERT ON cache "
                "BEGIN SELECT RAISE(ABORT,'cache is read-only'); END");
  https.route(catalog_file,
              fakes::answer(200, catalog_text({app("new", "Thing")}, "2025-09-01T00:00:00.000Z")));
  auto answer = sync();
  EXPECT_EQ(answer ? "accepted" : answer.error(), "cache is read-only");
  EXPECT_EQ(held()->catalog().generated_at, builtin_at);
  EXPECT_EQ(forgotten, 0);
}

TEST_F(CatalogSync, WithoutAKnownCatalogNothingIsSent) {
  // Passing endpoints() overrides the default service() and leaves the catalog address empty, so
  // sync fails before sending a request.
  auto answer = sync(endpoints());
  EXPECT_EQ(answer ? "accepted" : answer.error(), "连接失败，请检查网络后重试");
  EXPECT_TRUE(https.requests().empty());
  EXPECT_EQ(project::catalog_address(endpoints()), "");
  EXPECT_EQ(project::catalog_address(service()), catalog_file);
}

}  // namespace
