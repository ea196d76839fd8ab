/*
 * Pins down how revisions and keys for stored translations are formed and when a stored row may be
 * read back. The first two tests need no database: they check the digest and the release key. The
 * fixture opens a fresh storage for each test, writes rows straight into readme_zh with SQL, and
 * reads them through translation::cached. Writing by hand lets the tests plant malformed values.
 * An empty map is the expected answer for a miss and for a malformed value alike.
 */
#include "store/translation_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/fixtures/library.h"

namespace {

TEST(TranslationRevision, HashesModelKeyAndText) {
  // The fixed digest makes a change to the hashed input visible here. Such a change matters
  // because cached answers nothing for a row stored under another revision.
  EXPECT_EQ(translation::revision("abc", "README.md"),
            "d5c7eb2acbde1059113bef7305741ee2b6ce665d6fd073dbb10710387ebf9e72");

  // Every part takes part, letter case and the boundary between key and text included.
  const std::vector<std::string> distinct = {
      translation::revision("abc", "README.md"),
      translation::revision("abc", "readme.md"),
      translation::revision("abc ", "README.md"),
      translation::revision("bc", "README.mda"),
      translation::revision("", "README.mdabc"),
      translation::revision("abc", "release:v1"),
      translation::revision(std::string("a\0bc", 4), "README.md"),
  };
  // Seven values give 21 pairs. Joined as second argument then first with no boundary, the first,
  // fourth and fifth would all hash "README.mdabc", so their inequality proves that the boundary
  // counts.
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    EXPECT_EQ(distinct[i].size(), 64u);
    EXPECT_EQ(distinct[i].find_first_not_of("0123456789abcdef"), std::string::npos);
    for (std::size_t j = i + 1; j < distinct.size(); ++j)
      EXPECT_NE(distinct[i], distinct[j]) << i << j;
  }
}

TEST(TranslationNotesKey, KeepsTheNameAsGiven) {
  EXPECT_EQ(translation::notes_key("Acme/Rocket"), "release:Acme/Rocket");
  EXPECT_EQ(translation::notes_key(""), "release:");
}

class TranslationCache : public ::testing::Test {
 protected:
  // Declared before storage, which is opened from it, so that storage is destroyed first.
  fixtures::Library library;
  Storage storage = library.open();

  void store(const std::string& key, const std::string& revision, const std::string& translations) {
    auto statement = storage.connection.prepare(
        "INSERT OR REPLACE INTO readme_zh(repo,revision,translations) VALUES(?1,?2,?3)");
    // A fatal assertion leaves only this helper, so the calling test goes on after a failed write.
    ASSERT_TRUE(statement);
    ASSERT_TRUE(statement->bind(1, std::string_view(key))
                    .bind(2, std::string_view(revision))
                    .bind(3, std::string_view(translations))
                    .execute());
  }
};

TEST_F(TranslationCache, ReadsOnlyAnObjectOfTextsOfTheSameRevision) {
  const translation::Map both = {{"10:20", "启动器"}, {"2:9", "火箭"}};
  struct Case {
    std::string stored;
    translation::Map expected;
  };
  // One bad member spoils the whole object: with "10:20" set to 1, the valid text at "2:9" is not
  // returned either.
  const std::vector<Case> cases = {
      {R"({"2:9":"火箭","10:20":"启动器"})", both},
      {"{}", {}},
      {R"({"2:9":"火箭","10:20":1})", {}},
      {R"({"2:9":null})", {}},
      {R"(["火箭"])", {}},
      {R"("text")", {}},
      {R"({"2:9":"a","2:9":"b"})", {}},
      {R"({"2:9":"火箭"} trailing)", {}},
      {"not json", {}},
  };
  for (const Case& c : cases) {
    store("acme/Rocket", "rev", c.stored);
    EXPECT_EQ(translation::cached(storage.connection, "acme/Rocket", "rev"), c.expected)
        << c.stored;
  }

  store("acme/Rocket", "rev", R"({"2:9":"火箭","10:20":"启动器"})");
  const translation::Map found = translation::cached(storage.connection, "acme/Rocket", "rev");
  ASSERT_EQ(found.size(), 2u);
  // Keys are ordered as text, not as numbers: '1' sorts before '2', so "10:20" precedes "2:9".
  EXPECT_EQ(found.begin()->first, "10:20");
  EXPECT_TRUE(translation::cached(storage.connection, "acme/Rocket", "other").empty());
  EXPECT_TRUE(translation::cached(storage.connection, "ACME/rocket", "rev").empty());
  EXPECT_TRUE(translation::cached(storage.connection, "public:acme/Rocket", "rev").empty());
}

TEST_F(TranslationCache, AStoredValueThatIsNotTextCountsAsNone) {
  fixtures::run(storage,
                "DROP TABLE readme_zh; "
                "CREATE TABLE readme_zh(repo TEXT PRIMARY KEY, revision TEXT, translations);"
                "INSERT INTO readme_zh VALUES('acme/Rocket','rev',x'7B7D')");
  EXPECT_TRUE(translation::cached(storage.connection, "acme/Rocket", "rev").empty());
  // With the table gone the lookup has nothing to query, and this too must come back as an empty
  // map.
  fixtures::run(storage, "DROP TABLE readme_zh");
  EXPECT_TRUE(translation::cached(storage.connection, "acme/Rocket", "rev").empty());
}

}  // namespace
