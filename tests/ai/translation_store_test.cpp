/*
 * Tests how translations are kept in the local library and when they may be used. merge() adds
 * texts to the row of a repo and revision, current() returns the stored source text if it still
 * has the given revision, and save() merges only after that proof. The fixture opens a library for
 * each test, writes source texts straight into readmes, and reads readme_zh back as plain text.
 * is_public() decides which keys count as public ones.
 */
#include "ai/translation_store.h"

#include <gtest/gtest.h>

#include <string>

#include "store/fixtures/library.h"

namespace {

constexpr const char* changed = "原文已更新，请重新打开详情后翻译";

// The prefix is case sensitive and must be followed by exactly an owner and a name. Parts made of
// dots, such as "..", are refused.
TEST(TranslationPublicKey, NeedsAPrefixAndAValidName) {
  const std::pair<const char*, bool> cases[] = {
      {"public:acme/Rocket", true},    {"public-release:some-owner/some.repo", true},
      {"public:acme", false},          {"public:../Rocket", false},
      {"public:acme/..", false},       {"public:", false},
      {"Public:acme/Rocket", false},   {"release:acme/Rocket", false},
      {"acme/Rocket", false},          {"@monthly/12", false},
      {"public:acme/Rocket/x", false},
  };
  for (const auto& [key, expected] : cases) EXPECT_EQ(translation::is_public(key), expected) << key;
}

class TranslationStore : public ::testing::Test {
 protected:
  // Declared before storage because storage is opened from it, and destroyed after it.
  fixtures::Library library;
  Storage storage = library.open();

  void store_readme(const std::string& key, const std::string& body, const std::string& path) {
    auto statement = storage.connection.prepare(
        "INSERT OR REPLACE INTO readmes(repo,body,path,clipped,stamp) VALUES(?1,?2,?3,0,0)");
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(statement);
    ASSERT_TRUE(statement->bind(1, std::string_view(key))
                    .bind(2, std::string_view(body))
                    .bind(3, std::string_view(path))
                    .execute());
  }
  std::string stored(const std::string& key) {
    // Joins revision and translations with a space, so one comparison covers both columns.
    auto statement = storage.connection.prepare(
        "SELECT revision||' '||translations FROM readme_zh WHERE repo=?1");
    if (!statement) return "?";
    statement->bind(1, std::string_view(key));
    auto row = statement->step();
    if (!row || !*row) return "<none>";
    return statement->text(0).value();
  }
};

TEST_F(TranslationStore, MergesIntoTheRowOfTheSameRevisionInKeyOrder) {
  ASSERT_TRUE(translation::merge(storage, "acme/Rocket", "r1", {{"9:40", "九"}}));
  ASSERT_TRUE(
      translation::merge(storage, "acme/Rocket", "r1", {{"100:180", "百"}, {"9:40", "新"}}));
  // The new text for "9:40" wins over the stored one. Keys are sorted as text, which puts
  // "100:180" before "9:40" although 9 is the smaller number.
  EXPECT_EQ(stored("acme/Rocket"), R"(r1 {"100:180":"百","9:40":"新"})");
  // A new revision replaces the row wholesale.
  ASSERT_TRUE(translation::merge(storage, "acme/Rocket", "r2", {{"0:3", "零"}}));
  EXPECT_EQ(stored("acme/Rocket"), R"(r2 {"0:3":"零"})");
  // An unreadable row counts as none and is overwritten.
  fixtures::run(storage, "UPDATE readme_zh SET translations='{\"0:3\":1}'");
  ASSERT_TRUE(translation::merge(storage, "acme/Rocket", "r2", {{"5:9", "五"}}));
  EXPECT_EQ(stored("acme/Rocket"), R"(r2 {"5:9":"五"})");
}

TEST_F(TranslationStore, AFailedWriteKeepsTheRow) {
  ASSERT_TRUE(translation::merge(storage, "acme/Rocket", "r1", {{"0:3", "零"}}));
  // Makes SQLite abort the insert that merge() relies on, with a message of its own that must not
  // reach the user.
  fixtures::run(storage,
                "CREATE TRIGGER refuse BEFORE INSERT ON readme_zh BEGIN "
                "SELECT RAISE(ABORT, 'disk says no'); END");
  auto merged = translation::merge(storage, "acme/Rocket", "r1", {{"5:9", "五"}});
  ASSERT_FALSE(merged.ok());
  EXPECT_EQ(merged.error(), "无法在本机保存译文，请重试");
  // The refused write must leave the earlier row complete, not deleted or half merged.
  EXPECT_EQ(stored("acme/Rocket"), R"(r1 {"0:3":"零"})");
}

TEST_F(TranslationStore, CurrentProvesTheStoredTextIsTheOneShown) {
  // "@monthly/12" is stored as well, so its refusal below comes from the key and not from a
  // missing text.
  store_readme("acme/Rocket", "abc", "README.md");
  store_readme("public:other/Thing", "公开", "README.md");
  store_readme("public-release:other/Thing", "notes", "CHANGELOG.md");
  store_readme("@monthly/12", "issue", "README.md");
  const std::string rocket = translation::revision("abc", "README.md");

  auto text = translation::current(storage, "acme/Rocket", rocket);
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(*text, "abc");
  EXPECT_TRUE(translation::current(storage, "public:other/Thing",
                                   translation::revision("公开", "README.md")));
  EXPECT_TRUE(translation::current(storage, "public-release:other/Thing",
                                   translation::revision("notes", "CHANGELOG.md")));

  struct Case {
    std::string key;
    std::string revision;
    std::string expected;
  };
  // The key is judged before the text: one that is neither public nor in the catalog is reported
  // as such even when the revision fits. A known key with another path, an empty revision or no
  // stored text gets the sentence about changed text.
  const Case cases[] = {
      {"acme/Rocket", translation::revision("abc", "readme.md"), changed},
      {"acme/Rocket", "", changed},
      {"public:nobody/Stored", translation::revision("abc", "README.md"), changed},
      {"@monthly/12", translation::revision("issue", "README.md"), "目录中没有该项目"},
      {"public:other", translation::revision("abc", "README.md"), "目录中没有该项目"},
      {"unknown/Repo", translation::revision("abc", "README.md"), "目录中没有该项目"},
  };
  for (const Case& c : cases) {
    auto found = translation::current(storage, c.key, c.revision);
    ASSERT_FALSE(found.ok()) << c.key;
    EXPECT_EQ(found.error(), c.expected) << c.key;
  }

  // A save for a text that changed stores nothing.
  store_readme("acme/Rocket", "abcd", "README.md");
  auto saved = translation::save(storage, "acme/Rocket", rocket, {{"0:3", "零"}});
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), changed);
  // Shows that save() checked first and wrote afterwards, as no row exists at all.
  EXPECT_EQ(stored("acme/Rocket"), "<none>");
  const std::string fresh = translation::revision("abcd", "README.md");
  ASSERT_TRUE(translation::save(storage, "acme/Rocket", fresh, {{"0:3", "零"}}));
  EXPECT_EQ(stored("acme/Rocket"), fresh + R"( {"0:3":"零"})");
}

}  // namespace
