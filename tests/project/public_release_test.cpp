/*
 * Looks up the latest release of a repository outside the catalog, with GitHub and the status
 * service played by fakes, and checks both what the caller gets and what remains in the approvals
 * map. A call checks the name against the catalog, reads the release and picks the files for this
 * Mac; only if there are some does it ask the service and record an entry. The tests stop that
 * path at different points. Many record an earlier entry first, because the outcome may replace
 * it, remove it or leave it alone.
 */
#include "project/public_release.h"

#include <gtest/gtest.h>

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

const std::string repo = "someone/Tool";
const std::string tag = "v1.0";
const std::string notes = "## 变化\n- 新增深色模式";

json::Value catalog_app(const std::string& name) {
  return json::Value{{"fullName", name}, {"version", "1.0"}};
}

class PublicRelease : public testkit::ResolveTest {
 protected:
  // someone/Tool is in neither list, which is what lets the calls go on to the network. The names
  // that are listed serve the refusal test.
  void SetUp() override { set_catalog({catalog_app("acme/Rocket")}, {"listed/Project"}); }

  // A release with a disk image for this Mac and one for the other processor.
  static std::string usable(const json::Value& extra = json::Value::object()) {
    // Members in extra replace the defaults, so {"body", ""} takes the place of the notes while
    // both disk images stay.
    json::Value members{{"body", notes}};
    members.update(extra);
    return hosted_release(repo, tag,
                          {hosted_asset(repo, tag, "Tool-1.0-x64.dmg"),
                           hosted_asset(repo, tag, "Tool-1.0-arm64.dmg")},
                          members);
  }
  void serve(const std::string& text) {
    https.route(latest(repo), fakes::answer(200, text, json_type));
  }
  void serve_status(fakes::Handler handler) { https.route(status_address(repo), handler); }

  // The one file expected to remain of the two in usable(): the x64 image is left out.
  static Asset arm_image() {
    return Asset{"Tool-1.0-arm64.dmg", 4096, empty_digest,
                 download_address(repo, tag, "Tool-1.0-arm64.dmg")};
  }

  // The entry a public release leaves: no notes, its files and the service's word.
  static Release entry(const std::string& status) {
    Release release;
    release.tag = tag;
    release.published = "2025-03-01T09:30:00Z";
    release.assets = {arm_image()};
    release.status = status;
    return release;
  }

  // An entry from an earlier call, still approving.
  void record_earlier() { (*approvals.lock())->record(repo, *now, entry("earlier")); }

  std::size_t status_requests() const { return requests_for(status_target(repo)); }

  // The notes share the readmes table with project READMEs; the "public-release:" prefix keeps
  // their row apart and is also the translationKey in the view.
  std::int64_t saved_notes() {
    auto held = lock_storage(storage);
    return fixtures::integer(
        **held, "SELECT count(*) FROM readmes WHERE repo='public-release:" + repo + "'");
  }
};

TEST_F(PublicRelease, AnswersTheReleaseAndRecordsItsFiles) {
  serve(usable());
  serve_status(fakes::answer(404, R"({"error":"not found"})", json_type));
  auto view = release::public_release_view(context(), repo);
  ASSERT_TRUE(view.ok()) << view.error();
  // Comparing the written JSON also fixes the member names, their order and the null mirror. The
  // service's word is not part of the view; it shows only in the recorded entry below.
  EXPECT_EQ(
      json::write(*view),
      R"({"tag_name":"v1.0","published_at":"2025-03-01T09:30:00Z","assets":[)"
      R"({"name":"Tool-1.0-arm64.dmg","size":4096,"digest":")" +
          empty_digest +
          R"(","mirror":null}],"held":false,"document":{)"
          R"("translationKey":"public-release:someone/Tool","text":"## 变化\n- 新增深色模式",)"
          R"("path":"CHANGELOG.md","stale":false,"truncated":false,"revision":")" +
          translation::revision(notes, "CHANGELOG.md") + R"(","translations":{}}})");
  EXPECT_EQ(status_requests(), 1u);
  EXPECT_EQ(approved(repo).value(), entry("unlisted"));
  EXPECT_EQ(saved_notes(), 1);
  // Like any entry, it approves for 900 s.
  advance(899s);
  EXPECT_TRUE(approved(repo).ok());
  // 899 s and 1 s make exactly 900 s, and at that age the entry no longer approves: the limit
  // itself is excluded.
  advance(1s);
  EXPECT_FALSE(approved(repo).ok());
}

TEST_F(PublicRelease, TheServiceWordDecidesHeldAndTheEntry) {
  struct Case {
    std::string name;
    fakes::Handler status;
    bool held;
    std::optional<Release> entry;
  };
  // Only "held" withholds the files and the approval. A 404 counts as "unlisted", and an answer
  // that fails, breaks off or cannot be used counts as "unknown", which still approves, so an
  // outage of the service does not block a release.
  const std::vector<Case> cases = {
      {"not listed", fakes::answer(404), false, entry("unlisted")},
      {"listed", fakes::answer(200, service_state("listed"), json_type), false, entry("listed")},
      {"held", fakes::answer(200, service_state("held"), json_type), true, std::nullopt},
      {"failing", fakes::answer(500), false, entry("unknown")},
      {"unusable", fakes::answer(200, "[]", json_type), false, entry("unknown")},
      {"dropped", fakes::cut_off(200, "{", 100), false, entry("unknown")},
  };
  serve(usable());
  for (const Case& c : cases) {
    serve_status(c.status);
    // Each case starts with an entry marked "earlier". The nullopt expected for "held" therefore
    // means that the old approval was removed, not merely that no new one was added.
    record_earlier();
    auto answer = release::public_release(context(), repo);
    ASSERT_TRUE(answer.ok()) << c.name << ": " << answer.error();
    ASSERT_TRUE(answer->has_value()) << c.name;
    const ::PublicRelease& shown = **answer;
    EXPECT_EQ(shown.held, c.held) << c.name;
    EXPECT_EQ(shown.assets, c.held ? std::vector<Asset>{} : std::vector<Asset>{arm_image()})
        << c.name;
    // The guard lives to the end of this pass, so the lock is free again before the next case
    // records its entry through the same map.
    auto map = approvals.lock();
    EXPECT_EQ((*map)->fresh(repo, *now), c.entry) << c.name;
  }
}

// A 404 for the latest release is an answer, not an error: the view is JSON null and the earlier
// approval is withdrawn. Other failures keep the entry, as FailuresLeaveTheEarlierEntry shows.
TEST_F(PublicRelease, WithoutAPublishedReleaseTheAnswerIsNullAndTheEntryGoes) {
  https.route(latest(repo), fakes::answer(404, R"({"message":"Not Found"})", json_type));
  record_earlier();
  auto view = release::public_release_view(context(), repo);
  ASSERT_TRUE(view.ok()) << view.error();
  EXPECT_TRUE(view->is_null());
  EXPECT_EQ(entries(), 0u);
  EXPECT_EQ(status_requests(), 0u);
}

TEST_F(PublicRelease, ReleasesWithoutFilesForThisMacAreNotApproved) {
  struct Case {
    std::string name;
    std::string release;
  };
  // The rows lose their files for different reasons: the wrong system or processor, no digest, or
  // a flag, tag or asset list that rules out the whole release. The release is still shown, but
  // without files and with the earlier approval removed.
  const std::vector<Case> cases = {
      {"other systems", hosted_release(repo, tag,
                                       {hosted_asset(repo, tag, "Tool-1.0-setup.exe"),
                                        hosted_asset(repo, tag, "Tool-1.0-linux.AppImage"),
                                        hosted_asset(repo, tag, "Tool-1.0-x64.dmg")})},
      {"no digest", hosted_release(repo, tag, {hosted_asset(repo, tag, "Tool.dmg", nullptr)})},
      {"pre-release", usable({{"prerelease", true}})},
      {"draft flag missing", usable({{"draft", nullptr}})},
      {"unsafe tag", usable({{"tag_name", "v1..0"}})},
      {"no asset list", usable({{"assets", nullptr}})},
  };
  for (const Case& c : cases) {
    serve(c.release);
    record_earlier();
    auto answer = release::public_release(context(), repo);
    ASSERT_TRUE(answer.ok() && answer->has_value()) << c.name;
    EXPECT_TRUE((*answer)->assets.empty()) << c.name;
    EXPECT_FALSE((*answer)->held) << c.name;
    EXPECT_EQ(entries(), 0u) << c.name;
    EXPECT_FALSE(approved(repo).ok()) << c.name;
  }
  // The service is not asked about a release without files.
  EXPECT_EQ(status_requests(), 0u);
}

TEST_F(PublicRelease, NotesAndPublicationTime) {
  serve_status(fakes::answer(404));
  struct Case {
    std::string name;
    json::Value extra;
    std::string published_at;
    std::optional<std::size_t> characters;  // of the document, none for no document
    bool truncated;
  };
  // Blank notes give no document, and the Unicode spaces U+3000 and U+2028 count as blank. A time
  // that is null or not text becomes an empty string without spoiling the answer. Of 70000 letters
  // 64000 are kept and the document is marked as truncated.
  const std::vector<Case> cases = {
      {"empty notes", {{"body", ""}}, "2025-03-01T09:30:00Z", std::nullopt, false},
      {"white space", {{"body", " \n\t\u3000\u2028"}}, "2025-03-01T09:30:00Z", std::nullopt, false},
      {"notes null", {{"body", nullptr}}, "2025-03-01T09:30:00Z", std::nullopt, false},
      {"no publication time", {{"published_at", nullptr}}, "", notes.size(), false},
      {"publication time not text", {{"published_at", 5}}, "", notes.size(), false},
      {"long notes", {{"body", std::string(70000, 'n')}}, "2025-03-01T09:30:00Z", 64000, true},
  };
  for (const Case& c : cases) {
    serve(usable(c.extra));
    auto answer = release::public_release(context(), repo);
    ASSERT_TRUE(answer.ok() && answer->has_value()) << c.name;
    const ::PublicRelease& shown = **answer;
    EXPECT_EQ(shown.published_at, c.published_at) << c.name;
    ASSERT_EQ(shown.document.has_value(), c.characters.has_value()) << c.name;
    if (shown.document) {
      // size() counts bytes. That suits both kinds of row: the short notes are compared with their
      // own byte size, and the long ones consist of one-byte letters.
      EXPECT_EQ(shown.document->text.size(), *c.characters) << c.name;
      EXPECT_EQ(shown.document->truncated, c.truncated) << c.name;
      EXPECT_EQ(shown.document->path, "CHANGELOG.md") << c.name;
    }
  }
}

TEST_F(PublicRelease, FailuresLeaveTheEarlierEntry) {
  struct Case {
    std::string name;
    fakes::Handler release;
    std::string expected;
  };
  // The first body lacks its closing brace, so it cannot be parsed. The last one is closed, but C3
  // must be followed by a continuation byte and 28 is none, so it is reported as an encoding error
  // and not as bad JSON.
  const std::vector<Case> cases = {
      {"not JSON", fakes::answer(200, "{\"tag_name\":\"v1\"", json_type), "error:无法解析发行说明"},
      {"no tag", fakes::answer(200, usable({{"tag_name", nullptr}}), json_type),
       "error:未找到版本号"},
      {"tag not text", fakes::answer(200, usable({{"tag_name", 1}}), json_type),
       "error:未找到版本号"},
      {"limited", fakes::answer(403), "error:GitHub 访问受限，请稍后重试"},
      {"too many", fakes::answer(429), "error:GitHub 访问受限，请稍后重试"},
      {"failing", fakes::answer(500), "error:GitHub 暂不可用（HTTP 500）"},
      {"invalid text", fakes::answer(200, "{\"tag_name\":\"\xc3\x28\"}"), "error:响应编码无效"},
  };
  // Recorded once for the whole table: a case that changed or removed the entry would fail its own
  // check and leave nothing for the later ones. The clock stands still, so the entry does not
  // expire in between.
  record_earlier();
  for (const Case& c : cases) {
    https.route(latest(repo), c.release);
    EXPECT_EQ(error_of(release::public_release(context(), repo)), c.expected) << c.name;
    EXPECT_EQ(approved(repo).value(), entry("earlier")) << c.name;
  }
  EXPECT_EQ(status_requests(), 0u);
}

TEST_F(PublicRelease, CatalogRepositoriesAreRefusedBeforeAnyRequest) {
  struct Case {
    std::string repo;
    std::string expected;
  };
  // The catalog check ignores letter case, so ACME/rocket matches acme/Rocket. The last two rows
  // fail on their form: a dot in the owner, and no repository name at all.
  const std::vector<Case> cases = {
      {"acme/Rocket", "error:该项目已收录，请从应用目录打开详情"},
      {"ACME/rocket", "error:该项目已收录，请从应用目录打开详情"},
      {"listed/project", "error:该项目已收录，请从应用目录打开详情"},
      {"own.er/name", "error:GitHub 仓库地址无效"},
      {"owner", "error:请输入 GitHub 仓库地址或 作者/仓库名"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_of(release::public_release_view(context(), c.repo)), c.expected) << c.repo;
  }
  EXPECT_TRUE(https.requests().empty());

  // A good name fails as well once the storage cannot be locked, and still nothing is sent: the
  // storage is needed before the first request.
  storage.poison();
  EXPECT_EQ(error_of(release::public_release(context(), repo)), "error:数据暂时不可用");
  EXPECT_TRUE(https.requests().empty());
}

TEST_F(PublicRelease, ARepositoryAddedToTheCatalogMeanwhileIsNotRecorded) {
  serve_status(fakes::answer(404));
  // The handler runs while the call waits for GitHub, so the repository enters the catalog after
  // the first check has passed. Only a second check, made after the answer, can refuse it; without
  // that an entry would be recorded for a catalog project.
  https.route(latest(repo), [&](const httplib::Request&, httplib::Response& response) {
    set_catalog({catalog_app("acme/Rocket"), catalog_app(repo)}, {"listed/Project"});
    response.set_content(usable(), "application/json");
  });
  record_earlier();
  EXPECT_EQ(error_of(release::public_release(context(), repo)),
            "error:该项目已收录，请从应用目录打开详情");
  // The notes stay saved; the earlier entry is left as it was.
  EXPECT_EQ(saved_notes(), 1);
  EXPECT_EQ(approved(repo).value(), entry("earlier"));
}

// Both ways through the call need the map: the 404 has to remove an entry and the usable release
// has to record one. Either must report the failed lock and not answer as if the map had been
// updated.
TEST_F(PublicRelease, APoisonedApprovalMapIsReported) {
  https.route(latest(repo), fakes::answer(404));
  approvals.poison();
  EXPECT_EQ(error_of(release::public_release(context(), repo)), "error:数据暂时不可用");
  serve(usable());
  serve_status(fakes::answer(404));
  EXPECT_EQ(error_of(release::public_release(context(), repo)), "error:数据暂时不可用");
}

}  // namespace
