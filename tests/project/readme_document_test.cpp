/*
 * Follows a README from the network to its row in the readmes table and back. document() answers
 * from a fresh row; otherwise it reads the raw file, turns to the API if that is missing, prefers
 * a linked Chinese version and saves the result, while an old row stands in for a failed fetch.
 * ReadmeFetch drives this path through the fakes, and ReadmeStore looks at clipping, revisions and
 * translations. The key names only the row, not the repository that is fetched, so a table can
 * force a new fetch with a new key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readme_fixture.h"
#include "store/translation_keys.h"

namespace {

using testkit::ReadmeTest;

std::string repeat(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// "path|text|truncated" of a document, or "error:" and the sentence.
std::string outcome(const Result<ReadmeDocument>& result) {
  if (!result) return "error:" + result.error();
  // A complete and fresh document gets no suffix, so an expected "path|text" also asserts that
  // neither flag is set.
  return result->path + "|" + result->text + (result->truncated ? "|truncated" : "") +
         (result->stale ? "|stale" : "");
}

class ReadmeFetch : public ReadmeTest {};

TEST_F(ReadmeFetch, RawFileThenTheApiReadme) {
  const httplib::Headers markdown = {{"Content-Type", "text/plain; charset=utf-8"}};
  const fakes::Handler missing = fakes::answer(404, "404: Not Found");
  const fakes::Handler api_missing = fakes::answer(
      404, R"({"message":"Not Found"})", {{"Content-Type", "application/json; charset=utf-8"}});
  struct Case {
    std::string name;
    fakes::Handler raw;
    fakes::Handler api;
    std::string expected;
    std::size_t api_requests;
  };
  // Only a 404 for the raw file leads to the API; a 500 ends the call with no API request. A 204
  // counts as a blank README, and the API's text is filed as README.md. A refused API redirect
  // still counts one request, because the refusal concerns its target.
  const std::vector<Case> cases = {
      {"raw file", fakes::answer(200, "# Rocket\n", markdown), missing, "README.md|# Rocket\n", 0},
      {"api readme", missing, fakes::answer(200, "# From docs/README.rst\n", markdown),
       "README.md|# From docs/README.rst\n", 1},
      {"neither", missing, api_missing, "error:未找到可公开阅读的 README", 1},
      {"raw server error", fakes::answer(500, "oops"), missing,
       "error:暂时无法读取项目说明（HTTP 500）", 0},
      {"api rate limited", missing,
       fakes::answer(403, R"({"message":"API rate limit exceeded"})",
                     fakes::rate_limit(60, 0, 1767225600)),
       "error:暂时无法读取项目说明（HTTP 403）", 1},
      {"api 429", missing, fakes::answer(429, ""), "error:暂时无法读取项目说明（HTTP 429）", 1},
      {"raw 206 is read", fakes::answer(206, "partial"), missing, "README.md|partial", 0},
      {"raw 204 is blank", fakes::answer(204), missing, "error:项目说明为空", 0},
      {"blank text", fakes::answer(200, " \n\t\u3000\n"), missing, "error:项目说明为空", 0},
      {"not utf-8", fakes::answer(200, "# Rocket \xFE"), missing, "error:响应编码无效", 0},
      {"body cut off", fakes::cut_off(200, "# Roc", 4096), missing,
       "error:连接失败，请检查网络后重试", 0},
      {"trusted redirect",
       fakes::redirect(302, "https://raw.githubusercontent.com/acme/Rocket/main/README.md"),
       missing, "README.md|# On main\n", 0},
      {"raw redirect elsewhere", fakes::redirect(302, "https://elsewhere.example/README.md"),
       missing, "error:暂时无法连接 GitHub", 0},
      {"api redirect elsewhere", missing, fakes::redirect(302, "http://api.github.com/readme"),
       "error:暂时无法连接 GitHub", 1},
  };
  https.route("https://raw.githubusercontent.com/acme/Rocket/main/README.md",
              fakes::answer(200, "# On main\n"));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    https.route(raw_readme, c.raw);
    https.route(api_readme, c.api);
    const std::size_t api_before = requests_for("/repos/acme/Rocket/readme");
    // key0, key1 and so on have no row yet, so each case really fetches. With one shared key the
    // first saved text would answer the cases after it.
    EXPECT_EQ(outcome(document("key" + std::to_string(i))), c.expected) << c.name;
    EXPECT_EQ(requests_for("/repos/acme/Rocket/readme") - api_before, c.api_requests) << c.name;
  }
  // The API sends JSON with the file encoded inside unless this Accept header asks for the raw
  // text, so it must be on those requests. The raw host needs no such header.
  for (const auto& seen : https.requests()) {
    if (seen.target == "/repos/acme/Rocket/readme") {
      EXPECT_EQ(seen.header("Accept"), "application/vnd.github.raw+json");
    } else {
      EXPECT_EQ(seen.header("Accept"), "") << seen.target;
    }
    EXPECT_EQ(seen.header("User-Agent"), "Tavelo/0.6.0");
  }
}

TEST_F(ReadmeFetch, PrefersTheLinkedChineseReadme) {
  const std::string english = "# Rocket\n[中文](./docs/README_zh-CN.md)\n";
  const std::string chinese_address =
      "https://raw.githubusercontent.com/acme/Rocket/HEAD/docs/README_zh-CN.md";
  struct Case {
    std::string name;
    fakes::Handler chinese;
    std::string expected;
  };
  // The Chinese version is optional: if it is missing, blank, refused or badly encoded, the
  // English text already read is used and no error is shown.
  const std::vector<Case> cases = {
      {"served", fakes::answer(200, "# 火箭\n"), "docs/README_zh-CN.md|# 火箭\n"},
      {"missing", fakes::answer(404), "README.md|" + english},
      {"blank", fakes::answer(200, "  \n"), "README.md|" + english},
      {"rate limited", fakes::answer(429), "README.md|" + english},
      {"not utf-8", fakes::answer(200, "\xFF"), "README.md|" + english},
  };
  https.route(raw_readme, fakes::answer(200, english));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    https.route(chinese_address, cases[i].chinese);
    EXPECT_EQ(outcome(document("key" + std::to_string(i))), cases[i].expected) << cases[i].name;
  }
  // One request per case shows that the link was tried each time, so the English results are real
  // fallbacks.
  EXPECT_EQ(requests_for("/acme/Rocket/HEAD/docs/README_zh-CN.md"), cases.size());
}

TEST_F(ReadmeFetch, LinksThatLeaveTheRepositoryAreNotFetched) {
  // All three links are labelled as Chinese, so only their targets can rule them out: another
  // repository, a path that climbs above the root, and one with a fragment. The single request is
  // the one for the README itself.
  https.route(raw_readme,
              fakes::answer(200,
                            "[中文](https://raw.githubusercontent.com/x/y/HEAD/README.zh.md) "
                            "[中文](../README.zh.md) [中文](README.zh.md#top)"));
  auto found = document("acme/Rocket");
  ASSERT_TRUE(found) << found.error();
  EXPECT_EQ(found->path, "README.md");
  EXPECT_EQ(requests(), 1u);
}

TEST_F(ReadmeFetch, FreshForSixHoursThenRefetched) {
  https.route(raw_readme, fakes::answer(200, "first"));
  ASSERT_EQ(outcome(document("acme/Rocket")), "README.md|first");
  https.route(raw_readme, fakes::answer(200, "second"));

  // Six hours are 21600 s, and a row of exactly that age still counts as fresh; one second more
  // brings a new fetch.
  age("acme/Rocket", 21600);
  EXPECT_EQ(outcome(document("acme/Rocket")), "README.md|first");
  EXPECT_EQ(requests(), 1u);

  age("acme/Rocket", 21601);
  EXPECT_EQ(outcome(document("acme/Rocket")), "README.md|second");
  EXPECT_EQ(requests(), 2u);
  // The new text also renews the stamp, which is why the next call is answered from the row and
  // the count stays at 2.
  EXPECT_EQ(integer("SELECT unixepoch()-stamp FROM readmes WHERE repo='acme/Rocket'"), 0);
  EXPECT_EQ(outcome(document("acme/Rocket")), "README.md|second");
  EXPECT_EQ(requests(), 2u);
}

TEST_F(ReadmeFetch, AStaleRowHidesFetchFailures) {
  https.route(raw_readme, fakes::answer(200, "kept"));
  ASSERT_EQ(outcome(document("acme/Rocket")), "README.md|kept");
  age("acme/Rocket", 30000);
  // A refused redirect, a server error and a blank text are all covered by the old row, which is
  // then marked as stale.
  for (const fakes::Handler& failing : {fakes::redirect(302, "https://elsewhere.example/"),
                                        fakes::answer(503), fakes::answer(200, "   ")}) {
    https.route(raw_readme, failing);
    EXPECT_EQ(outcome(document("acme/Rocket")), "README.md|kept|stale");
  }
  // Serving the old row must not renew its stamp; otherwise it would pass as fresh for another six
  // hours and the next call would not try GitHub.
  EXPECT_EQ(integer("SELECT unixepoch()-stamp>=30000 FROM readmes WHERE repo='acme/Rocket'"), 1);

  // The old row helps only its own key. Nothing is stored under the public one, so the same
  // failure reaches the caller.
  https.route(raw_readme, fakes::redirect(302, "https://elsewhere.example/"));
  EXPECT_EQ(outcome(document("public:acme/Rocket")), "error:暂时无法连接 GitHub");
}

TEST_F(ReadmeFetch, AFailedSaveIsAnErrorEvenWithAStaleRow) {
  https.route(raw_readme, fakes::answer(200, "old"));
  ASSERT_TRUE(document("acme/Rocket").ok());
  age("acme/Rocket", 21601);
  // The trigger makes SQLite abort the insert, and its message reaches the caller as it stands.
  // The fetch itself succeeded, so the old row is not used to hide the problem, and it must still
  // be there afterwards.
  run("CREATE TRIGGER refuse_readmes BEFORE INSERT ON readmes "
      "BEGIN SELECT RAISE(ABORT,'readmes are read-only'); END");
  https.route(raw_readme, fakes::answer(200, "new"));
  EXPECT_EQ(outcome(document("acme/Rocket")), "error:readmes are read-only");
  EXPECT_EQ(integer("SELECT count(*) FROM readmes WHERE body='old'"), 1);
}

TEST_F(ReadmeFetch, PoisonedStorageSendsNothing) {
  storage.poison();
  EXPECT_EQ(outcome(document("acme/Rocket")), "error:数据暂时不可用");
  EXPECT_EQ(requests(), 0u);
}

class ReadmeStore : public ReadmeTest {};

TEST_F(ReadmeStore, KeepsAtMost64000Characters) {
  struct Case {
    std::string text;
    std::size_t kept_bytes;
    bool truncated;
  };
  // The limit counts characters, not bytes: 64000 times 字 is 192000 bytes and stays whole. In the
  // last row 63999 letters and the first 字 make 64000 characters in 64002 bytes; the second 字 is
  // dropped and none is split. The flag is set only when something was cut.
  const std::vector<Case> cases = {
      {repeat("字", 64000), 64000 * 3, false},
      {repeat("字", 64001), 64000 * 3, true},
      {std::string(64000, 'a'), 64000, false},
      {std::string(64001, 'a'), 64000, true},
      {repeat("😀", 64000) + "a", 64000 * 4, true},
      {std::string(63999, 'a') + "字字", 63999 + 3, true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string key = "key" + std::to_string(i);
    auto saved = project::save_document(storage, key, c.text, "README.md");
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved->text, c.text.substr(0, c.kept_bytes)) << i;
    EXPECT_EQ(saved->truncated, c.truncated) << i;
    EXPECT_FALSE(saved->stale);
    // The revision belongs to the clipped text, so it fits what is stored and shown and not the
    // longer input.
    EXPECT_EQ(saved->revision, translation::revision(saved->text, "README.md"));

    // Reading the row back shows that the flag and the revision survive the database. The guard
    // ends with this pass, before the next save needs the lock.
    auto held = storage.lock();
    ASSERT_TRUE(held);
    auto stored = project::cached((*held)->connection, key);
    ASSERT_TRUE(stored && *stored) << i;
    EXPECT_EQ((*stored)->text, saved->text) << i;
    EXPECT_EQ((*stored)->truncated, c.truncated) << i;
    EXPECT_EQ((*stored)->revision, saved->revision) << i;
  }
}

TEST_F(ReadmeStore, FetchedTextIsClippedToo) {
  https.route(raw_readme, fakes::answer(200, repeat("说", 64001)));
  auto found = document("acme/Rocket");
  ASSERT_TRUE(found) << found.error();
  EXPECT_TRUE(found->truncated);
  EXPECT_EQ(found->text, repeat("说", 64000));
}

TEST_F(ReadmeStore, DocumentsCarryTheTranslationsOfTheirRevision) {
  auto saved = project::save_document(storage, "acme/Rocket", "# Rocket\nA launcher.", "README.md");
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->translations.empty());
  // Translations are found by key and revision together, so this row belongs to the saved text
  // alone.
  run("INSERT INTO readme_zh(repo,revision,translations) VALUES('acme/Rocket','" + saved->revision +
      R"(','{"2:9":"火箭","10:20":"启动器"}'))");

  // The saved row is fresh, so this answer must stay unused; a fetch would show in the text and in
  // the final request count.
  https.route(raw_readme, fakes::answer(200, "unused"));
  auto read = document("acme/Rocket");
  ASSERT_TRUE(read) << read.error();
  // The translations come out in text order, not by number: "10:20" stands before "2:9" because
  // "1" sorts before "2".
  EXPECT_EQ(json::write(read->to_json()),
            R"({"text":"# Rocket\nA launcher.","path":"README.md","stale":false,"truncated":false,)"
            R"("revision":")" +
                saved->revision + R"(","translations":{"10:20":"启动器","2:9":"火箭"}})");

  // A changed text under the same key has a new revision and no translations yet.
  auto changed = project::save_document(storage, "acme/Rocket", "# Rocket\nChanged.", "README.md");
  ASSERT_TRUE(changed);
  EXPECT_NE(changed->revision, saved->revision);
  EXPECT_TRUE(changed->translations.empty());
  EXPECT_EQ(requests(), 0u);
}

TEST_F(ReadmeStore, APoisonedLockRefusesTheSave) {
  storage.poison();
  auto saved = project::save_document(storage, "acme/Rocket", "text", "README.md");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "数据暂时不可用");
}

}  // namespace
