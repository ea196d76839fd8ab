/*
 * Runs the user-data side of Storage against a database opened by the library fixture: favourites,
 * the download folder and the software history. Where a state cannot be reached through the
 * methods, such as an older time or a missing table, the tests change the tables with SQL and then
 * call the methods again. A last test covers the words for operations.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/fixtures/library.h"

namespace {

using fixtures::integer;
using fixtures::run;
using Names = std::vector<std::string>;

class Library : public ::testing::Test {
 protected:
  fixtures::Library library;
  // Opened from the member above, so the order of the two declarations matters: members are built
  // top down and destroyed in reverse.
  Storage storage = library.open();
};

TEST_F(Library, FavouritesWithinOneSecondComeInReverseOrderOfSaving) {
  // Both rows have the time 100, so the time cannot order them and the row inserted last must come
  // first.
  run(storage, "INSERT INTO saved(repo,added) VALUES('acme/Rocket',100),('listed/Project',100)");
  EXPECT_EQ(*storage.saved(), (Names{"listed/Project", "acme/Rocket"}));
}

TEST_F(Library, SavingAgainKeepsTheFirstTime) {
  ASSERT_TRUE(storage.favorite("acme/Rocket", true));
  // Without this shift the saves could fall within the same second, and the order would not show
  // which time was kept.
  run(storage, "UPDATE saved SET added=added-10");  // saved ten seconds ago
  ASSERT_TRUE(storage.favorite("listed/Project", true));
  // If saving again renewed the time, "acme/Rocket" would move to the front of the answer.
  auto again = storage.favorite("acme/Rocket", true);
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(*again, (Names{"listed/Project", "acme/Rocket"}));
}

TEST_F(Library, OnlyListedRepositoriesCanBeSaved) {
  struct Case {
    std::string repo;
    std::string answer;  // empty: saved
  };
  // The match is exact: "ACME/rocket" is refused although "acme/Rocket" is listed. A malformed
  // name gets the same answer as an unknown one.
  const Case cases[] = {
      {"acme/Rocket", ""},
      {"listed/Project", ""},
      {"ACME/rocket", "目录中没有该项目"},
      {"stranger/app", "目录中没有该项目"},
      {"not a name", "目录中没有该项目"},
  };
  for (const auto& c : cases) {
    auto saved = storage.favorite(c.repo, true);
    if (c.answer.empty()) {
      EXPECT_TRUE(saved) << c.repo << ": " << saved.error();
    } else {
      EXPECT_EQ(saved.error(), c.answer) << c.repo;
    }
  }
  // Two rows were accepted, and the refused names must have left nothing behind.
  EXPECT_EQ(integer(storage, "SELECT count(*) FROM saved"), 2);
}

TEST_F(Library, RemovingAFavouriteNeedsNoCheck) {
  ASSERT_TRUE(storage.favorite("acme/Rocket", true));
  // Removing a repository that was never saved, or is not in the catalog, succeeds and answers the
  // unchanged list.
  auto unchanged = storage.favorite("never/saved", false);
  ASSERT_TRUE(unchanged);
  EXPECT_EQ(*unchanged, Names{"acme/Rocket"});
  EXPECT_EQ(*storage.favorite("acme/Rocket", false), Names{});
}

TEST_F(Library, DownloadFolderSetting) {
  const std::filesystem::path fallback = "/home/u/Downloads/Tavelo";
  EXPECT_EQ(*storage.download_directory(fallback), fallback);
  ASSERT_TRUE(storage.set_download_directory("/mnt/disk/apps"));
  EXPECT_EQ(*storage.download_directory(fallback), "/mnt/disk/apps");
  // Passing no folder clears the setting, so the fallback applies again.
  ASSERT_TRUE(storage.set_download_directory(std::nullopt));
  EXPECT_EQ(*storage.download_directory(fallback), fallback);

  ASSERT_TRUE(storage.set_download_directory("/kept"));
  // With the table gone, saving and clearing answer a fixed sentence, while reading passes on the
  // database's own text.
  run(storage, "DROP TABLE settings");
  EXPECT_EQ(storage.set_download_directory("/other").error(), "无法保存下载位置");
  EXPECT_EQ(storage.set_download_directory(std::nullopt).error(), "无法保存下载位置");
  EXPECT_EQ(storage.download_directory(fallback).error(), "no such table: settings");
}

TEST_F(Library, SoftwareHistoryShowsTheNewestHundred) {
  // One entry more than the history shows. Odd numbers install and even ones upgrade, and only
  // entry 101 carries an error.
  for (int i = 1; i <= 101; ++i) {
    const auto error = i == 101 ? std::optional<std::string>("安装失败") : std::nullopt;
    ASSERT_TRUE(storage.record_action("acme/Rocket",
                                      i % 2 ? Operation::Install : Operation::Upgrade,
                                      "1." + std::to_string(i), error));
  }
  auto history = storage.software_history();
  ASSERT_TRUE(history) << history.error();
  ASSERT_EQ(history->size(), 100u);
  EXPECT_EQ(history->front().id, 101);
  EXPECT_EQ(history->front().error, "安装失败");
  EXPECT_EQ(history->front().operation, "install");
  EXPECT_EQ(history->front().version, "1.101");
  // Newest first, the hundred entries run from 101 down to 2, so entry 1 falls off.
  EXPECT_EQ(history->back().id, 2);
  EXPECT_EQ(history->back().error, "");
  EXPECT_EQ(history->back().operation, "upgrade");
  // The limit applies to reading only; the oldest entry stays in the table.
  EXPECT_EQ(integer(storage, "SELECT count(*) FROM software_history"), 101);

  const auto json = history->front().to_json();
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  // The order of the keys is checked too. It is not alphabetical, so the JSON value has to keep
  // the order in which the keys were added.
  EXPECT_EQ(keys, (Names{"id", "repo", "operation", "version", "error", "created"}));
}

TEST_F(Library, FailingStatementsAnswerTheDatabaseText) {
  run(storage, "DROP TABLE saved; DROP TABLE software_history");
  EXPECT_EQ(storage.saved().error(), "no such table: saved");
  EXPECT_EQ(storage.favorite("acme/Rocket", true).error(), "no such table: saved");
  EXPECT_EQ(storage.favorite("acme/Rocket", false).error(), "no such table: saved");
  EXPECT_EQ(storage.record_action("acme/Rocket", Operation::Install, "1.0", std::nullopt).error(),
            "no such table: software_history");
  EXPECT_EQ(storage.software_history().error(), "no such table: software_history");
}

TEST(Operation, WordsAreExact) {
  struct Case {
    std::string word;
    std::optional<Operation> operation;
  };
  const Case cases[] = {{"install", Operation::Install},
                        {"upgrade", Operation::Upgrade},
                        {"uninstall", Operation::Uninstall},
                        {"Install", std::nullopt},
                        {"remove", std::nullopt},
                        {"", std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(store::parse_operation(c.word), c.operation) << c.word;
    // Known words must survive the round trip from word to operation and back.
    if (c.operation) {
      EXPECT_EQ(store::operation_word(*c.operation), c.word);
    }
  }
}

}  // namespace
