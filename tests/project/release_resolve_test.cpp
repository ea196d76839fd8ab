/*
 * Drives release::resolve and release::release_view against a fake code host and status service,
 * with a clock that the tests move by hand. A resolution looks up the repository's origin, asks
 * both services, joins their answers and records the result in `approvals`. That record is reused
 * while it is younger than 300 s and approves while it is younger than 900 s. Routes therefore
 * have to be set before the call, and a table that resolves one repository repeatedly must move
 * the clock on or it gets the earlier record back. The expected releases are built by small
 * helpers that mirror the served JSON.
 */
#include "project/release_resolve.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "resolve_fixture.h"
#include "store/translation_keys.h"

namespace {

using namespace std::chrono_literals;
using testkit::download_address;
using testkit::empty_digest;
using testkit::error_of;
using testkit::hosted_asset;
using testkit::hosted_release;
using testkit::json_type;
using testkit::service_state;

const std::string universal = "App-2.0-universal.dmg";

// A catalog application; `extra` adds the keys that decide its origin.
json::Value app(const std::string& repo, const json::Value& extra = json::Value::object(),
                bool with_download = true) {
  json::Value one{{"fullName", repo}, {"version", "2.0"}, {"description", "一个应用"}};
  // Without a download nothing can stand in for a failed release, so such an application lets the
  // code host's errors show.
  if (with_download) {
    one["downloads"] = {{"macos",
                         {{"name", universal},
                          {"size", 2048},
                          {"digest", empty_digest},
                          {"url", download_address(repo, "v2.0", universal)}}}};
  }
  one.update(extra);
  return one;
}

// Mirrors the download entry written by app(), so the two have to change together.
Asset catalog_file(const std::string& repo) {
  return Asset{universal, 2048, empty_digest, download_address(repo, "v2.0", universal)};
}

// Its 4096 bytes differ from the catalog file's 2048, so a comparison shows which side a file came
// from.
Asset hosted_file(const std::string& repo, const std::string& tag, const std::string& name) {
  return Asset{name, 4096, empty_digest, download_address(repo, tag, name)};
}

// What the catalog alone can supply. The tag is the catalog's version "2.0", not the "v2.0" of the
// address, and notes and date stay empty.
Release fallback_of(const std::string& repo, const std::string& status) {
  Release release;
  release.tag = "2.0";
  release.assets = {catalog_file(repo)};
  release.fallback = true;
  release.status = status;
  return release;
}

// A held release carries no tag, notes or files, even when the code host has answered with some.
Release held_release() {
  Release release;
  release.held = true;
  release.status = "held";
  return release;
}

class Resolve : public testkit::ResolveTest {
 protected:
  // Also called by hand in tests whose handlers swap the catalog, to put it back.
  void SetUp() override {
    // The entries differ in origin and download. "acme/plain" and "acme/bare" have no download,
    // "acme/manifest" and "acme/practical" have one to fall back on, and "acme/access" is refused.
    // "Acme/Mixed" is there for lookups in the wrong letter case, and "listed/Project" is known
    // from the project list alone.
    set_catalog({app("acme/plain", json::Value::object(), false),
                 app("acme/manifest", {{"manifest", "acme.manifest"}}),
                 app("acme/bare", {{"manifest", "acme.manifest"}}, false),
                 app("acme/practical", {{"practical", "实用"}}),
                 app("acme/access", {{"access", "请自行部署"}}), app("Acme/Mixed")},
                {"listed/Project"});
  }

  // The code host answers repo's latest release with one disk image for this Mac.
  void serve_release(const std::string& repo, const std::string& tag = "v3.1") {
    https.route(
        latest(repo),
        fakes::answer(200, hosted_release(repo, tag, {hosted_asset(repo, tag, "App-arm64.dmg")}),
                      json_type));
  }
  void serve_status(const std::string& repo, fakes::Handler handler) {
    https.route(status_address(repo), std::move(handler));
  }
  void serve_listed(const std::string& repo) {
    serve_status(repo, fakes::answer(200, service_state("listed"), json_type));
  }

  // The release that the answer of serve_release must be read as. Notes and date repeat what
  // hosted_release puts into the JSON.
  Release parsed(const std::string& repo, const std::string& status,
                 const std::string& tag = "v3.1") {
    Release release;
    release.tag = tag;
    release.notes = "## 更新\n- 修复崩溃";
    release.published = "2025-03-01T09:30:00Z";
    release.assets = {hosted_file(repo, tag, "App-arm64.dmg")};
    release.status = status;
    return release;
  }

  // Counts the release request of each pair; tests that care about the status request count that
  // one separately.
  std::size_t pairs(const std::string& repo) const { return requests_for(latest_target(repo)); }
};

// Reuse and approval have separate limits, 300 s and 900 s, both measured from the moment of
// recording.
TEST_F(Resolve, AFreshRecordIsReusedWithoutRequestsAndKeepsItsMoment) {
  serve_release("acme/plain");
  serve_listed("acme/plain");
  auto first = release::resolve(context(), "acme/plain");
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(*first, parsed("acme/plain", "listed"));
  EXPECT_EQ(pairs("acme/plain"), 1u);
  EXPECT_EQ(requests_for(status_target("acme/plain")), 1u);

  // The service changes its word, but a record younger than 300 s is answered as it was.
  serve_status("acme/plain", fakes::answer(200, service_state("held"), json_type));
  advance(299s);
  auto again = release::resolve(context(), "acme/plain");
  ASSERT_TRUE(again.ok());
  // The service would answer "held" by now, so equality with the first result shows that the old
  // record was used.
  EXPECT_EQ(*again, *first);
  EXPECT_EQ(pairs("acme/plain"), 1u);
  EXPECT_EQ(requests_for(status_target("acme/plain")), 1u);

  // The reuse did not renew the entry: 899 s after the first resolution it approves, at 900 s
  // it no longer does.
  advance(600s);
  EXPECT_EQ(approved("acme/plain").value(), *first);
  advance(1s);
  EXPECT_EQ(error_of(approved("acme/plain")), "error:请重新打开软件详情，确认最新版本后再试");
}

// The limit is exclusive: a record aged 299 s is reused, one aged exactly 300 s is not.
TEST_F(Resolve, At300SecondsTheReleaseIsAskedForAgain) {
  serve_release("acme/plain", "v3.1");
  serve_listed("acme/plain");
  ASSERT_TRUE(release::resolve(context(), "acme/plain").ok());
  serve_release("acme/plain", "v3.2");
  advance(300s);
  auto renewed = release::resolve(context(), "acme/plain");
  ASSERT_TRUE(renewed.ok());
  EXPECT_EQ(renewed->tag, "v3.2");
  EXPECT_EQ(pairs("acme/plain"), 2u);
  // The new record has its own moment.
  advance(899s);
  // The clock now stands 1199 s after the first resolution, long past that record's 900 s, so only
  // the second record can approve.
  EXPECT_EQ(approved("acme/plain")->tag, "v3.2");
}

// A 404 of the status service means "held" for the GitHub origin but "unlisted" for a manifest
// entry or a listed project. The word "held" holds a project too. A failing or unreadable answer
// gives "unknown", and the release is still delivered.
TEST_F(Resolve, StatusWordByOrigin) {
  struct Case {
    std::string repo;
    fakes::Handler status;
    Release expected;
  };
  serve_release("acme/plain");
  serve_release("acme/bare");
  serve_release("listed/Project");
  const std::vector<Case> cases = {
      // A catalog application that the service should list but does not is held.
      {"acme/plain", fakes::answer(404), held_release()},
      {"acme/bare", fakes::answer(404), parsed("acme/bare", "unlisted")},
      {"listed/Project", fakes::answer(404), parsed("listed/Project", "unlisted")},
      {"acme/plain", fakes::answer(200, service_state("listed"), json_type),
       parsed("acme/plain", "listed")},
      {"acme/plain", fakes::answer(200, service_state("reviewed"), json_type),
       parsed("acme/plain", "reviewed")},
      {"acme/plain", fakes::answer(500), parsed("acme/plain", "unknown")},
      {"acme/plain", fakes::answer(200, "not json"), parsed("acme/plain", "unknown")},
      {"listed/Project", fakes::answer(200, service_state("held"), json_type), held_release()},
  };
  for (const Case& c : cases) {
    serve_status(c.repo, c.status);
    // "acme/plain" appears in several rows. The hour puts its last record beyond reuse, so each
    // row is really asked for.
    advance(1h);
    auto resolved = release::resolve(context(), c.repo);
    ASSERT_TRUE(resolved.ok()) << c.repo << ": " << resolved.error();
    EXPECT_EQ(*resolved, c.expected) << c.repo << " " << c.expected.status;
  }
}

TEST_F(Resolve, HeldReleasesAreRecordedAndReusedButNeverApproved) {
  // The held word wins over whatever the code host answered, errors included.
  https.route(latest("acme/manifest"), fakes::answer(500));
  serve_status("acme/manifest", fakes::answer(200, service_state("held"), json_type));
  auto held = release::resolve(context(), "acme/manifest");
  // Held is a successful result, not an error. The catalog download does not step in for the 500
  // either.
  ASSERT_TRUE(held.ok()) << held.error();
  EXPECT_EQ(*held, held_release());
  // The entry exists, yet approval fails with the same message as for a missing or aged one. A
  // held record serves only to spare repeated requests.
  EXPECT_EQ(entries(), 1u);
  EXPECT_EQ(error_of(approved("acme/manifest")), "error:请重新打开软件详情，确认最新版本后再试");

  advance(299s);
  EXPECT_EQ(release::resolve(context(), "acme/manifest").value(), held_release());
  EXPECT_EQ(pairs("acme/manifest"), 1u);
  EXPECT_FALSE(approved("acme/manifest").ok());
}

// With a catalog download at hand, HTTP errors, unreadable answers and releases without a file for
// this Mac all end as a successful fallback. The last row is the counterpart: a suitable file from
// the code host wins over the download.
TEST_F(Resolve, TheCatalogDownloadStandsInForAnUnusableRelease) {
  const std::string repo = "acme/manifest";
  serve_listed(repo);
  struct Case {
    std::string name;
    fakes::Handler release;
    Release expected;
  };
  const std::vector<Case> cases = {
      {"no file for this Mac",
       fakes::answer(200,
                     hosted_release(repo, "v3.1",
                                    {hosted_asset(repo, "v3.1", "App-setup.exe"),
                                     hosted_asset(repo, "v3.1", "App-x64.dmg")}),
                     json_type),
       fallback_of(repo, "listed")},
      {"no release", fakes::answer(404, R"({"message":"Not Found"})", json_type),
       fallback_of(repo, "listed")},
      {"limited", fakes::answer(403), fallback_of(repo, "listed")},
      {"failing", fakes::answer(502), fallback_of(repo, "listed")},
      {"not JSON", fakes::answer(200, "<html></html>"), fallback_of(repo, "listed")},
      {"assets unreadable",
       fakes::answer(200, hosted_release(repo, "v3.1", {{{"name", "App.dmg"}}}), json_type),
       fallback_of(repo, "listed")},
      {"a file for this Mac",
       fakes::answer(200,
                     hosted_release(repo, "v3.1", {hosted_asset(repo, "v3.1", "App-arm64.dmg")}),
                     json_type),
       parsed(repo, "listed")},
  };
  for (const Case& c : cases) {
    https.route(latest(repo), c.release);
    advance(1h);
    auto resolved = release::resolve(context(), repo);
    ASSERT_TRUE(resolved.ok()) << c.name << ": " << resolved.error();
    EXPECT_EQ(*resolved, c.expected) << c.name;
    // Recorded, and a fallback approves like any other release.
    EXPECT_EQ(approved(repo).value(), c.expected) << c.name;
  }
}

TEST_F(Resolve, PracticalEntriesUseTheirOwnFileWhenTheReleaseListsIt) {
  const std::string repo = "acme/practical";
  serve_status(repo, fakes::answer(404));
  // The release lists the catalog's address: the catalog file alone, with the release's notes.
  json::Value listed = hosted_asset(repo, "v2.0", universal, nullptr, 1);
  // The element has a null digest and a size of 1, and neither may reach the result: the expected
  // file is the catalog's own record of 2048 bytes.
  https.route(latest(repo), fakes::answer(200, hosted_release(repo, "v2.0", {listed}), json_type));
  Release own = parsed(repo, "unlisted", "v2.0");
  own.assets = {catalog_file(repo)};
  EXPECT_EQ(release::resolve(context(), repo).value(), own);

  // A release that does not list it and has no project file for this Mac: the fallback.
  https.route(
      latest(repo),
      fakes::answer(200, hosted_release(repo, "v2.1", {hosted_asset(repo, "v2.1", "App.zip")}),
                    json_type));
  // One second less and the record made above would be returned again without asking for the new
  // release.
  advance(300s);
  EXPECT_EQ(release::resolve(context(), repo).value(), fallback_of(repo, "unlisted"));
}

// "acme/plain" has no download, so each failure surfaces with its own message; 403 and 429 share
// one.
TEST_F(Resolve, WithoutACatalogDownloadFailuresAreAnsweredAndNothingIsRecorded) {
  struct Case {
    std::string name;
    fakes::Handler release;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"404", fakes::answer(404, R"({"message":"Not Found"})", json_type),
       "error:未找到公开的正式版本"},
      {"403", fakes::answer(403, R"({"message":"API rate limit exceeded"})", json_type),
       "error:接口访问受限，请稍后重试"},
      {"429", fakes::answer(429), "error:接口访问受限，请稍后重试"},
      {"500", fakes::answer(500), "error:服务暂不可用（HTTP 500）"},
      {"dropped", fakes::cut_off(200, "{\"tag_name\":", 4000), "error:连接失败，请检查网络后重试"},
      {"not JSON", fakes::answer(200, "{\"tag_name\":\"v1\",}", json_type),
       "error:无法读取 GitHub 发布信息"},
      {"no tag",
       fakes::answer(200, hosted_release("acme/plain", "v1", {}, {{"tag_name", 3}}), json_type),
       "error:未找到版本号"},
      {"asset with a text size",
       fakes::answer(
           200,
           hosted_release("acme/plain", "v1",
                          {hosted_asset("acme/plain", "v1", "App.dmg", empty_digest, "12")}),
           json_type),
       "error:发布文件格式无效"},
  };
  serve_listed("acme/plain");
  // An earlier record, past reuse but still approving, must survive every failure.
  Release earlier = parsed("acme/plain", "listed", "v0.9");
  (*approvals.lock())->record("acme/plain", *now, earlier);
  advance(300s);
  // The clock stands still during this loop. Each row is nevertheless asked for, because the
  // earlier record is already 300 s old and no failure leaves a fresh one behind.
  for (const Case& c : cases) {
    https.route(latest("acme/plain"), c.release);
    EXPECT_EQ(error_of(release::resolve(context(), "acme/plain")), c.expected) << c.name;
    EXPECT_EQ(approved("acme/plain").value(), earlier) << c.name;
  }
}

// With no catalog download to fall back on, a release without a file for this Mac is a normal
// result with an empty list. It is recorded and approves like others, whereas "acme/manifest"
// would have turned it into a fallback.
TEST_F(Resolve, AReleaseWithoutSuitableFilesIsRecordedEmpty) {
  https.route(
      latest("acme/bare"),
      fakes::answer(200,
                    hosted_release("acme/bare", "v3.1",
                                   {hosted_asset("acme/bare", "v3.1", "App-linux.AppImage")}),
                    json_type));
  serve_listed("acme/bare");
  auto resolved = release::resolve(context(), "acme/bare");
  ASSERT_TRUE(resolved.ok()) << resolved.error();
  EXPECT_TRUE(resolved->assets.empty());
  EXPECT_FALSE(resolved->fallback);
  EXPECT_EQ(resolved->tag, "v3.1");
  EXPECT_EQ(approved("acme/bare").value(), *resolved);
}

// Names have to match in letter case: "acme/mixed" is refused although the catalog has
// "Acme/Mixed", and "listed/project" although "listed/Project" is listed. The refusal comes before
// both the requests and the recording.
TEST_F(Resolve, RefusalsBeforeAnyRequest) {
  struct Case {
    std::string repo;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"acme/unknown", "error:目录中没有该项目"},      {"Acme/Plain", "error:目录中没有该项目"},
      {"acme/mixed", "error:目录中没有该项目"},        {"listed/project", "error:目录中没有该项目"},
      {"acme/access", "error:请按项目说明获取或部署"}, {"", "error:目录中没有该项目"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_of(release::resolve(context(), c.repo)), c.expected) << c.repo;
  }
  EXPECT_TRUE(https.requests().empty());
  EXPECT_EQ(entries(), 0u);

  // A poisoned approvals lock is enough to refuse while storage is still usable, and it must be
  // noticed before anything is sent.
  approvals.poison();
  EXPECT_EQ(error_of(release::resolve(context(), "acme/plain")), "error:数据暂时不可用");
  storage.poison();
  EXPECT_EQ(error_of(release::resolve(context(), "acme/plain")), "error:数据暂时不可用");
  EXPECT_TRUE(https.requests().empty());
}

// resolve has to look the origin up again once the answers are in. What it finds then decides the
// message: another origin asks the user to reopen the details, an access text gives its own
// refusal, and a vanished application counts as missing.
TEST_F(Resolve, AChangedOriginWhileTheRequestsRunRecordsNothing) {
  serve_listed("acme/plain");
  struct Case {
    std::string name;
    std::vector<json::Value> catalog;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"gains a practical text",
       {app("acme/plain", {{"practical", "实用"}}, false)},
       "error:应用目录已更新，请重新打开详情"},
      {"gains an access text",
       {app("acme/plain", {{"access", "请自行部署"}}, false)},
       "error:请按项目说明获取或部署"},
      {"leaves the catalog", {app("acme/other")}, "error:目录中没有该项目"},
  };
  for (const Case& c : cases) {
    // The catalog is swapped inside the handler, which places the change after the first lookup
    // and before the recording.
    https.route(latest("acme/plain"), [&](const httplib::Request&, httplib::Response& response) {
      set_catalog(c.catalog);
      response.set_content(hosted_release("acme/plain", "v3.1",
                                          {hosted_asset("acme/plain", "v3.1", "App-arm64.dmg")}),
                           "application/json");
    });
    // Puts back the catalog that the previous row's handler replaced. Otherwise the next call
    // would start from the changed one and might be refused before the handler runs.
    SetUp();
    EXPECT_EQ(error_of(release::resolve(context(), "acme/plain")), c.expected) << c.name;
    EXPECT_EQ(entries(), 0u) << c.name;
  }

  // A changed catalog download under the same origin goes unnoticed.
  https.route(latest("acme/manifest"), [&](const httplib::Request&, httplib::Response& response) {
    json::Value changed = app("acme/manifest", {{"manifest", "acme.manifest"}});
    changed["version"] = "9.9";
    set_catalog({changed});
    response.status = 500;
  });
  serve_listed("acme/manifest");
  SetUp();
  // The 500 forces the fallback, and its tag is still "2.0" and not "9.9": the download was taken
  // from the catalog as it stood before the requests, and the entry's origin is still a manifest.
  EXPECT_EQ(release::resolve(context(), "acme/manifest").value(),
            fallback_of("acme/manifest", "listed"));
}

// No time passes between the two resolutions, so the second would be answered from the record if
// forget_all had left it in place.
TEST_F(Resolve, ANewCatalogForgetsEveryRecord) {
  serve_release("acme/plain");
  serve_listed("acme/plain");
  ASSERT_TRUE(release::resolve(context(), "acme/plain").ok());
  ASSERT_TRUE(release::forget_all(approvals).ok());
  EXPECT_FALSE(approved("acme/plain").ok());
  ASSERT_TRUE(release::resolve(context(), "acme/plain").ok());
  EXPECT_EQ(pairs("acme/plain"), 2u);
}

// If the requests ran one after the other, the first handler would wait in vain for the second to
// arrive.
TEST_F(Resolve, TheTwoRequestsRunSideBySide) {
  std::mutex mutex;
  std::condition_variable arrived;
  int seen = 0;
  // Each answer waits until the other request has arrived too.
  const auto meet = [&] {
    std::unique_lock hold(mutex);
    ++seen;
    arrived.notify_all();
    // Waiting gives up the mutex, so the other handler can enter and raise the count. After 5 s
    // the result is false and the handler answers 500, which makes the test fail instead of hang.
    return arrived.wait_for(hold, 5s, [&] { return seen == 2; });
  };
  https.route(latest("acme/plain"), [&](const httplib::Request&, httplib::Response& response) {
    if (!meet()) {
      response.status = 500;
      return;
    }
    response.set_content(
        hosted_release("acme/plain", "v3.1", {hosted_asset("acme/plain", "v3.1", "App-arm64.dmg")}),
        "application/json");
  });
  serve_status("acme/plain", [&](const httplib::Request&, httplib::Response& response) {
    if (!meet()) {
      response.status = 500;
      return;
    }
    response.set_content(service_state("listed"), "application/json");
  });
  EXPECT_EQ(release::resolve(context(), "acme/plain").value(), parsed("acme/plain", "listed"));
}

// Adds a way to plant cached translations, which release_view joins to the resolved release.
class ReleaseView : public Resolve {
 protected:
  // Writes the row straight into the table and replaces one that conflicts with it. The storage
  // lock is given up on return, so code called afterwards can take it.
  void store_translations(std::string_view key, std::string_view revision,
                          std::string_view translations) {
    auto held = lock_storage(storage);
    auto statement = (*held)->connection.prepare(
        "INSERT OR REPLACE INTO readme_zh(repo,revision,translations) VALUES(?1,?2,?3)");
    // A failing ASSERT leaves this helper only; the calling test is marked as failed but runs on.
    ASSERT_TRUE(statement.ok());
    ASSERT_TRUE(statement->bind(1, key).bind(2, revision).bind(3, translations).execute().ok());
  }
};

// The view is compared as text, so the order of its keys counts as well as their values.
TEST_F(ReleaseView, TheRecordWithItsNotesRevisionAndCachedTranslations) {
  serve_release("acme/plain");
  serve_listed("acme/plain");
  const std::string notes = "## 更新\n- 修复崩溃";
  // The revision is computed from the notes and "release:" plus the tag. Stored translations are
  // used only if their row carries this very revision.
  const std::string revision = translation::revision(notes, "release:v3.1");
  // In these raw strings "\n" is a backslash and a letter, the JSON escape of the real line break
  // in `notes`. The files are shown with a "mirror" and without their download address.
  const std::string base =
      R"({"tag":"v3.1","notes":"## 更新\n- 修复崩溃","published":"2025-03-01T09:30:00Z",)"
      R"("assets":[{"name":"App-arm64.dmg","size":4096,"digest":")" +
      empty_digest +
      R"(","mirror":null}],"held":false,"fallback":false,"status":"listed",)"
      R"("notesRevision":")" +
      revision + R"(","notesTranslations":)";
  struct Case {
    std::string name;
    std::string key;
    std::string revision;
    std::string stored;
    std::string translations;
  };
  // The stored keys come back in sorted order, "0:2" before "9:13", so the text is parsed and
  // written anew, not copied through. A row that is broken, of another revision or under a key in
  // other letter case gives "{}" and no error.
  const std::vector<Case> cases = {
      {"nothing cached", "", "", "", "{}"},
      {"cached at this revision", "release:acme/plain", revision, R"({"9:13":"修复","0:2":"##"})",
       R"({"0:2":"##","9:13":"修复"})"},
      {"another revision", "release:acme/plain", std::string(64, 'a'), R"({"0:2":"##"})", "{}"},
      {"not JSON", "release:acme/plain", revision, R"({"0:2":)", "{}"},
      {"other repository text", "release:Acme/Plain", revision, R"({"0:2":"##"})", "{}"},
  };
  for (const Case& c : cases) {
    if (!c.key.empty()) store_translations(c.key, c.revision, c.stored);
    auto view = release::release_view(context(), "acme/plain");
    ASSERT_TRUE(view.ok()) << c.name << ": " << view.error();
    EXPECT_EQ(json::write(*view), base + c.translations + "}") << c.name;
    // Taken only after release_view has returned, and given up at the end of the pass, before
    // store_translations locks again. Emptying the table keeps one row's translations out of the
    // next.
    auto held = lock_storage(storage);
    ASSERT_TRUE((*held)->connection.execute_batch("DELETE FROM readme_zh").ok());
  }
  // All the views came from one recorded release, while the translations were looked up afresh for
  // each view.
  EXPECT_EQ(pairs("acme/plain"), 1u);
}

// A fallback has no notes, but its revision is still computed, from empty text and the catalog's
// version.
TEST_F(ReleaseView, FallbackAndHeldViewsAndFailures) {
  https.route(latest("acme/manifest"), fakes::answer(404));
  serve_listed("acme/manifest");
  auto fallback = release::release_view(context(), "acme/manifest");
  ASSERT_TRUE(fallback.ok()) << fallback.error();
  EXPECT_EQ(json::write(*fallback),
            R"({"tag":"2.0","notes":"","published":"","assets":[{"name":")" + universal +
                R"(","size":2048,"digest":")" + empty_digest +
                R"(","mirror":null}],"held":false,"fallback":true,"status":"listed",)"
                R"("notesRevision":")" +
                translation::revision("", "release:2.0") + R"(","notesTranslations":{}})");

  // This test sets no release route for "acme/plain"; the 404 of the status service alone makes it
  // held. Its tag is empty, so the revision below is computed from "release:" with nothing behind
  // it.
  serve_status("acme/plain", fakes::answer(404));
  auto held = release::release_view(context(), "acme/plain");
  ASSERT_TRUE(held.ok());
  EXPECT_EQ(json::write(*held),
            R"({"tag":"","notes":"","published":"","assets":[],"held":true,"fallback":false,)"
            R"("status":"held","notesRevision":")" +
                translation::revision("", "release:") + R"(","notesTranslations":{}})");

  // A listed project has no catalog download, so the error of the resolution passes through the
  // view unchanged.
  https.route(latest("listed/Project"), fakes::answer(429));
  serve_listed("listed/Project");
  EXPECT_EQ(error_of(release::release_view(context(), "listed/Project")),
            "error:接口访问受限，请稍后重试");
}

}  // namespace
