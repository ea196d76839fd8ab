/*
 * Runs the saved-list functions against a database opened by the library fixture and compares
 * results, error texts and stored rows. The test fixture holds one storage, and its tests pass the
 * same connection to save, load, remove and direct SQL. Save covers both cases: without an id it
 * adds a list, with an id it rewrites that list. Refusal tests count the rows before and after, so
 * a call that reports an error but still writes would be noticed. Loops that reuse a database
 * remove what they saved, because a leftover name would make a later round fail as a duplicate.
 */
#include "store/setup_lists.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/fixtures/library.h"

namespace {

using fixtures::integer;
using fixtures::run;
using Names = std::vector<std::string>;

// These four texts are compared exactly with what the functions return, so a change of wording
// there has to be made here too.
constexpr const char* kBadName = "清单名称须为 1 到 40 个字符，不能包含控制字符";
constexpr const char* kBadRepos = "清单最多包含 5000 项，且项目标识必须有效";
constexpr const char* kSameName = "已有同名清单，请换个名称";
constexpr const char* kGone = "清单已不存在";

// Appends whole strings, so a multibyte character stays intact: 40 times "装" gives 120 bytes in
// UTF-8 but 40 characters.
std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The entries run from owner/repo0 to owner/repo(count-1) and are distinct, so dropping duplicates
// leaves their number unchanged.
Names numbered(int count) {
  Names repos;
  for (int i = 0; i < count; ++i) repos.push_back("owner/repo" + std::to_string(i));
  return repos;
}

class SetupLists : public ::testing::Test {
 protected:
  // Declaration order matters here: storage is initialised by calling library.open(), and
  // connection refers into storage.
  fixtures::Library library;
  Storage storage = library.open();
  db::Connection& connection = storage.connection;

  // Creates the table first, because counting rows in a missing table is an SQL error. It throws
  // since the ASSERT macros cannot be used in a function that returns a value.
  std::int64_t lists() {
    if (!setup_lists::ensure_table(connection)) throw std::runtime_error("no table");
    return integer(storage, "SELECT count(*) FROM setup_lists");
  }
};

TEST_F(SetupLists, TheTableIsMadeOnFirstUse) {
  // Asked through sqlite_master and not through lists(), which would create the table itself.
  EXPECT_EQ(integer(storage, "SELECT count(*) FROM sqlite_master WHERE name='setup_lists'"), 0);
  auto loaded = setup_lists::load(connection, std::nullopt);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_TRUE(loaded->empty());
  EXPECT_EQ(integer(storage, "SELECT count(*) FROM sqlite_master WHERE name='setup_lists'"), 1);
}

TEST_F(SetupLists, NameRules) {
  struct Case {
    std::string name;
    std::string stored;  // empty: refused
  };
  // Length is counted in code points after trimming: 40 emoji pass although they take 160 bytes,
  // and two spaces, 40 characters, U+3000 and a space shrink from 44 to 40. Inner spaces stay.
  // Tab, newline, DEL, U+0085, the listed direction marks and invalid UTF-8 are refused, while the
  // joiner U+200D is kept.
  const std::vector<Case> cases = {
      {repeat("装", 40), repeat("装", 40)},
      {repeat("装", 41), ""},
      {"  " + repeat("装", 40) + "\u3000 ", repeat("装", 40)},
      {repeat("a", 40), repeat("a", 40)},
      {repeat("a", 41), ""},
      {repeat("😀", 40), repeat("😀", 40)},
      {"   ", ""},
      {"", ""},
      {"\u3000", ""},
      {"工作 电脑", "工作 电脑"},
      {"a\tb", ""},
      {"a\nb", ""},
      {"a\x7f", ""},
      {"a\u0085b", ""},
      {"a\u061Cb", ""},
      {"a\u200Eb", ""},
      {"a\u200Fb", ""},
      {"a\u202Ab", ""},
      {"a\u202Eb", ""},
      {"a\u2066b", ""},
      {"a\u2068b", ""},
      {"a\u2069b", ""},
      {"a\u200Db", "a\u200Db"},
      {"\xff\xfe", ""},
  };
  for (const auto& c : cases) {
    const auto before = lists();
    auto saved = setup_lists::save(connection, std::nullopt, c.name, {"acme/Rocket"});
    if (c.stored.empty()) {
      ASSERT_FALSE(saved) << c.name;
      EXPECT_EQ(saved.error(), kBadName) << c.name;
      EXPECT_EQ(lists(), before) << c.name;
    } else {
      ASSERT_TRUE(saved) << c.name << ": " << saved.error();
      EXPECT_EQ(saved->name, c.stored);
      auto loaded = setup_lists::load(connection, saved->id);
      ASSERT_TRUE(loaded);
      ASSERT_EQ(loaded->size(), 1u);
      EXPECT_EQ(loaded->front().name, c.stored);
      // The first and third cases store the same name, so the third would be refused as a
      // duplicate if the first were still there.
      ASSERT_TRUE(setup_lists::remove(connection, saved->id));
    }
  }
}

TEST_F(SetupLists, NamesAreUniqueWithoutRegardToLetterCase) {
  struct Case {
    std::string first;
    std::string second;
  };
  // Greek and Cyrillic pairs need Unicode case folding, which an ASCII comparison would miss. The
  // last pair shows that trimming also comes before the comparison.
  const Case cases[] = {
      {"Work Mac", "work mac"},
      {"ΣΟΦΙΑ", "σοφια"},
      {"Рабочий", "рабочий"},
      {"Work", "  WORK  "},
  };
  for (const auto& c : cases) {
    auto first = setup_lists::save(connection, std::nullopt, c.first, {});
    ASSERT_TRUE(first) << first.error();
    auto second = setup_lists::save(connection, std::nullopt, c.second, {"acme/Rocket"});
    ASSERT_FALSE(second) << c.second;
    EXPECT_EQ(second.error(), kSameName);
    EXPECT_EQ(lists(), 1);
    ASSERT_TRUE(setup_lists::remove(connection, first->id));
  }
}

TEST_F(SetupLists, RenamingAListToItsOwnNameInOtherCase) {
  auto list = setup_lists::save(connection, std::nullopt, "Work Mac", {"acme/Rocket"});
  ASSERT_TRUE(list);
  auto other = setup_lists::save(connection, std::nullopt, "Home", {});
  ASSERT_TRUE(other);
  // The list already owns this name under another letter case, so the uniqueness check has to
  // leave out the row being saved. The new repositories replace the old ones and are not merged.
  auto renamed = setup_lists::save(connection, list->id, "WORK MAC", {"listed/Project"});
  ASSERT_TRUE(renamed) << renamed.error();
  EXPECT_EQ(renamed->id, list->id);
  EXPECT_EQ(renamed->name, "WORK MAC");
  EXPECT_EQ(renamed->repos, Names{"listed/Project"});

  // The same name is refused for a different id, and that row must keep both its name and its
  // empty repository list.
  auto clash = setup_lists::save(connection, other->id, "work mac", {"x/y"});
  EXPECT_EQ(clash.error(), kSameName);
  auto home = setup_lists::load(connection, other->id);
  ASSERT_TRUE(home);
  EXPECT_EQ(home->front().name, "Home");
  EXPECT_TRUE(home->front().repos.empty());
}

TEST_F(SetupLists, RepositoryLimitIsCountedBeforeDuplicatesAreDropped) {
  struct Case {
    Names repos;
    bool accepted;
  };
  // OWNER/REPO0 repeats owner/repo0 in other letters. The input has 5001 entries and would shrink
  // to 5000, yet it is refused because the limit applies to the input.
  auto with_duplicate = numbered(5000);
  with_duplicate.push_back("OWNER/REPO0");
  // One invalid identifier refuses the entire list instead of being skipped, and an empty list is
  // accepted.
  const std::vector<Case> cases = {
      {numbered(5000), true},
      {numbered(5001), false},
      {with_duplicate, false},
      {{"acme/Rocket", "not valid"}, false},
      {{"acme/Rocket", ".acme/x"}, false},
      {{}, true},
  };
  for (const auto& c : cases) {
    const auto before = lists();
    auto saved = setup_lists::save(connection, std::nullopt, "List", c.repos);
    if (c.accepted) {
      ASSERT_TRUE(saved) << saved.error();
      EXPECT_EQ(saved->repos.size(), c.repos.size());
      ASSERT_TRUE(setup_lists::remove(connection, saved->id));
    } else {
      EXPECT_EQ(saved.error(), kBadRepos) << c.repos.size();
      EXPECT_EQ(lists(), before);
    }
  }
}

TEST_F(SetupLists, DuplicatesKeepTheirFirstLetterCaseAndPlace) {
  // B/b and A/A match earlier entries and drop out; the rest keep their input order and are not
  // sorted.
  EXPECT_EQ(setup_lists::dedupe({"b/B", "a/a", "B/b", "A/A", "c/c"}), (Names{"b/B", "a/a", "c/c"}));
  auto saved =
      setup_lists::save(connection, std::nullopt, "Dev", {"Acme/Rocket", "x/y", "acme/rocket"});
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->repos, (Names{"Acme/Rocket", "x/y"}));
  // Matches the raw column text, which shows that duplicates are gone before writing and that the
  // JSON has no spaces.
  EXPECT_EQ(
      integer(storage, "SELECT count(*) FROM setup_lists WHERE repos='[\"Acme/Rocket\",\"x/y\"]'"),
      1);
}

TEST_F(SetupLists, ListingIsOldestFirstAndAnEmptyListIsStoredAsEmptyArray) {
  auto first = setup_lists::save(connection, std::nullopt, "One", {});
  auto second = setup_lists::save(connection, std::nullopt, "Two", {"a/b", "c/d"});
  ASSERT_TRUE(first && second);
  EXPECT_EQ(integer(storage, "SELECT count(*) FROM setup_lists WHERE repos='[]'"), 1);
  auto all = setup_lists::load(connection, std::nullopt);
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 2u);
  EXPECT_EQ((*all)[0].name, "One");
  EXPECT_TRUE((*all)[0].repos.empty());
  EXPECT_EQ((*all)[1].repos, (Names{"a/b", "c/d"}));
  EXPECT_EQ(json::write((*all)[1].to_json()), "{\"id\":" + std::to_string(second->id) +
                                                  ",\"name\":\"Two\",\"repos\":[\"a/b\",\"c/d\"]}");
  // An unknown id gives an empty result and no error, unlike remove and save, which answer that
  // the list is gone.
  auto missing = setup_lists::load(connection, 999);
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->empty());
}

TEST_F(SetupLists, DeletedListsStayGone) {
  auto list = setup_lists::save(connection, std::nullopt, "Temp", {"a/b"});
  ASSERT_TRUE(list);
  ASSERT_TRUE(setup_lists::remove(connection, list->id));
  EXPECT_EQ(setup_lists::remove(connection, list->id).error(), kGone);
  // Saving under a deleted id must not bring the list back as a new row.
  EXPECT_EQ(setup_lists::save(connection, list->id, "Temp", {"a/b"}).error(), kGone);
  EXPECT_EQ(lists(), 0);
  auto next = setup_lists::save(connection, std::nullopt, "Temp", {});
  ASSERT_TRUE(next);
  // The table is empty at this point, where a plain SQLite integer key would start again at 1. A
  // larger id shows that a stale id cannot come to mean another list.
  EXPECT_GT(next->id, list->id);
}

TEST_F(SetupLists, AStoredListThatIsNotAnArrayOfTextsFailsTheListing) {
  // A readable list is stored as well, so the loop shows that one bad row fails the whole listing.
  ASSERT_TRUE(setup_lists::save(connection, std::nullopt, "Good", {"a/b"}));
  for (const std::string bad : {"[1]", "{}", "[\"a/b\"", "null"}) {
    // Leaves one bad row at a time, so the error belongs to this round's value.
    run(storage, "DELETE FROM setup_lists WHERE name='Bad'");
    // Written by direct SQL, since save would store a proper array; name_key therefore has to be
    // filled in by hand.
    auto insert =
        connection.prepare("INSERT INTO setup_lists(name,name_key,repos) VALUES('Bad','bad',?1)");
    insert->bind(1, std::string_view(bad));
    ASSERT_TRUE(insert->execute());
    EXPECT_EQ(setup_lists::load(connection, std::nullopt).error(), "无法读取清单内容") << bad;
  }
}

TEST_F(SetupLists, FailingStatementsAnswerTheDatabaseText) {
  // A table of the right name already exists, so creation leaves it alone and the first statement
  // that needs a missing column fails with SQLite's own text.
  run(storage, "CREATE TABLE setup_lists(id INTEGER PRIMARY KEY)");
  EXPECT_EQ(setup_lists::load(connection, std::nullopt).error(), "no such column: name");
  EXPECT_EQ(setup_lists::save(connection, std::nullopt, "A", {}).error(),
            "table setup_lists has no column named name");
}

}  // namespace
