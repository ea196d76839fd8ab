/*
 * Checks how the monthly issue list is kept in row 3 of the cache table and read back. The fixture
 * gives each test a new database holding just that table; a test fills the row through
 * Monthly::save or raw SQL and reads it through Monthly::cached. A stored value that is no usable
 * list has to come back as the built-in list, with the row left alone, whereas a failed save has
 * to report the database's own text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "monthly/builtin.h"
#include "monthly/lists.h"
#include "store/db/connection.h"
#include "support/temp_dir.h"

namespace {

using monthly_test::made_issue;

class MonthlyCache : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = db::Connection::open((dir / "library.db").string());
    ASSERT_TRUE(opened.ok()) << opened.error();
    connection.emplace(std::move(*opened));
    ASSERT_TRUE(
        connection
            ->execute_batch("CREATE TABLE cache(id INTEGER PRIMARY KEY, payload TEXT NOT NULL)")
            .ok());
  }

  // Writes the row directly, past Monthly::save, so that a test can plant malformed text; OR
  // REPLACE lets a loop call it again and again.
  void store_payload(const std::string& payload) {
    auto statement = connection->prepare("INSERT OR REPLACE INTO cache(id,payload) VALUES(3,?1)");
    ASSERT_TRUE(statement.ok()) << statement.error();
    ASSERT_TRUE(statement->bind(1, std::string_view(payload)).execute().ok());
  }

  // The JSON form answers what the list form answers, written the same way.
  void expect_same_json(const std::string& trace = "") {
    EXPECT_EQ(Monthly::cached_json(*connection),
              json::write(monthly::to_json(Monthly::cached(*connection))))
        << trace;
  }

  // Returns "" for an absent row as well as for an empty payload, so it cannot tell the two apart.
  std::string stored_payload() {
    auto statement = connection->prepare("SELECT payload FROM cache WHERE id=3");
    EXPECT_TRUE(statement.ok());
    auto row = statement->step();
    if (!row.ok() || !*row) return "";
    return *statement->text(0);
  }

  // Must stay declared before connection: members are destroyed in reverse order, so the database
  // closes before the folder is cleaned up.
  testkit::TempDir dir;
  std::optional<db::Connection> connection;
};

std::string ascii_upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Issues run newest first, so 129 goes in front of 128, giving 25 issues. The non-zero checked
// time sets the list apart from the built-in one, whose time is 0.
Monthly grown_list() {
  Monthly list = monthly::builtin();
  list.checked = 1767225600;
  list.issues.insert(list.issues.begin(), made_issue(129, 12));
  return list;
}

TEST_F(MonthlyCache, AnEmptyLibraryGivesTheBuiltinList) {
  const Monthly list = Monthly::cached(*connection);
  EXPECT_EQ(list, monthly::builtin());
  EXPECT_EQ(list.checked, 0);
  ASSERT_EQ(list.issues.size(), 24u);
  EXPECT_EQ(list.issues.front().number, 128u);
  EXPECT_EQ(stored_payload(), "");
  expect_same_json();
}

TEST_F(MonthlyCache, SavedListComesBackWithItsCheckedTime) {
  const Monthly list = grown_list();
  ASSERT_TRUE(Monthly::save(*connection, list).ok());
  EXPECT_EQ(stored_payload(), json::write(monthly::to_json(list)));
  EXPECT_EQ(Monthly::cached(*connection), list);
  expect_same_json();
}

TEST_F(MonthlyCache, UnusableStoredListsGiveTheBuiltinList) {
  Monthly short_list = grown_list();
  // Drops the two oldest of the 25 issues, which leaves one fewer than the built-in 24.
  short_list.issues.resize(23);
  Monthly duplicate = grown_list();
  // Repeats a repository within one issue, changed to capitals, so a duplicate has to be noticed
  // whatever its letter case.
  duplicate.issues[5].projects[1].repo = ascii_upper(duplicate.issues[5].projects[0].repo);
  const std::vector<std::string> payloads = {
      "",
      "not json",
      "[]",
      R"({"checked":5})",
      R"({"checked":"5","issues":[]})",
      json::write(monthly::to_json(monthly::builtin_issues())),
      json::write(monthly::to_json(short_list)),
      json::write(monthly::to_json(duplicate)),
      json::write(monthly::to_json(grown_list())) + "x",
  };
  for (const auto& payload : payloads) {
    store_payload(payload);
    EXPECT_EQ(Monthly::cached(*connection), monthly::builtin()) << payload.substr(0, 60);
    EXPECT_EQ(stored_payload(), payload) << "the row is left as it was";
    expect_same_json(payload.substr(0, 60));
  }
}

TEST_F(MonthlyCache, APayloadOfAnotherTypeGivesTheBuiltinList) {
  // SQLite's TEXT affinity does not convert a blob, so the column really holds a value that is not
  // text.
  ASSERT_TRUE(connection->execute_batch("INSERT INTO cache(id,payload) VALUES(3,x'7b7d')").ok());
  EXPECT_EQ(Monthly::cached(*connection), monthly::builtin());
  expect_same_json();
}

TEST_F(MonthlyCache, AMissingTableGivesTheBuiltinList) {
  ASSERT_TRUE(connection->execute_batch("DROP TABLE cache").ok());
  EXPECT_EQ(Monthly::cached(*connection), monthly::builtin());
  expect_same_json();
  // Reading hides the missing table behind the built-in list, but saving must not.
  const Status saved = Monthly::save(*connection, grown_list());
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.error().find("no such table: cache"), std::string::npos) << saved.error();
}

TEST_F(MonthlyCache, AFailedSaveKeepsThePreviousRow) {
  const Monthly first = grown_list();
  ASSERT_TRUE(Monthly::save(*connection, first).ok());
  // The trigger is created after the first save, which still has to succeed; from here on an
  // insert into cache aborts.
  ASSERT_TRUE(connection
                  ->execute_batch("CREATE TRIGGER refuse BEFORE INSERT ON cache "
                                  "BEGIN SELECT RAISE(ABORT, 'cache is read-only'); END")
                  .ok());
  Monthly second = first;
  // Makes the second list differ from the first, so a write that slipped through would show in the
  // last check.
  second.checked += 100;
  const Status saved = Monthly::save(*connection, second);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "cache is read-only");
  EXPECT_EQ(Monthly::cached(*connection), first);
}

}  // namespace
