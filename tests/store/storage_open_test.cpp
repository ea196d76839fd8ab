/*
 * Opens libraries from different starting states and checks what opening does to them. A typical
 * test prepares the database file in an inner block, lets that connection close, then opens the
 * library again, because migration, repair of interrupted transfers and the choice of catalog take
 * place during opening. Rows are mostly planted with direct SQL to reach states that the normal
 * calls would not produce. The results are read through the storage object and through SQLite's
 * own schema tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "store/fixtures/library.h"

namespace {

using fixtures::integer;
using fixtures::run;

// Leaves out SQLite's internal tables, such as the sqlite_sequence table kept for AUTOINCREMENT,
// and sorts by name so the result can be compared as a fixed list.
std::vector<std::string> tables(Storage& storage) {
  std::vector<std::string> names;
  auto statement = storage.connection.prepare(
      "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
      "ORDER BY name");
  while (*statement->step()) names.push_back(*statement->text(0));
  return names;
}

// Names come in table order, so back() is the last column, which is where ALTER TABLE puts an
// added one.
std::vector<std::string> transfer_columns(Storage& storage) {
  std::vector<std::string> names;
  auto statement = storage.connection.prepare("SELECT name FROM pragma_table_info('transfers')");
  while (*statement->step()) names.push_back(*statement->text(0));
  return names;
}

TEST(StorageOpen, CreatesTheSchemaOfAFreshLibrary) {
  fixtures::Library library;
  auto storage = library.open();
  // The list is exact, so a new table must be added here. setup_lists is absent because it is
  // created on first use and not on opening.
  EXPECT_EQ(tables(storage), (std::vector<std::string>{
                                 "cache", "project_icons", "readme_zh", "readmes", "saved",
                                 "settings", "software_history", "transfer_files", "transfers"}));
  const auto columns = transfer_columns(storage);
  ASSERT_FALSE(columns.empty());
  EXPECT_EQ(columns.back(), "directory");
  EXPECT_EQ(fixtures::app_names(storage.catalog()), std::vector<std::string>{"acme/Rocket"});
  EXPECT_FALSE(storage.installer.busy);
  // Both settings belong to the connection and not to the file, so every opening has to apply
  // them. SQLite's usual default is foreign keys off; the timeout is in milliseconds.
  EXPECT_EQ(integer(storage, "PRAGMA foreign_keys"), 1);
  EXPECT_EQ(integer(storage, "PRAGMA busy_timeout"), 3000);
}

TEST(StorageOpen, LegacyTransfersGainTheFolderColumnOnce) {
  fixtures::Library library;
  {
    // Connects directly, since library.open() would create the current schema before the old one
    // could be laid down.
    auto connection = db::Connection::open(library.path.string());
    ASSERT_TRUE(connection);
    // This transfers table has no directory column, and monthly_icons holds a row to show that it
    // is dropped even when it is not empty.
    ASSERT_TRUE(connection->execute_batch(
        "CREATE TABLE transfers(id INTEGER PRIMARY KEY AUTOINCREMENT, repo TEXT NOT NULL, "
        "name TEXT NOT NULL, size INTEGER NOT NULL, done INTEGER NOT NULL DEFAULT 0, "
        "status TEXT NOT NULL, message TEXT NOT NULL DEFAULT '', "
        "created INTEGER NOT NULL DEFAULT (unixepoch()), digest TEXT NOT NULL DEFAULT '', "
        "path TEXT);"
        "INSERT INTO transfers(repo,name,size,status) VALUES('acme/Rocket','a.dmg',10,'complete');"
        "CREATE TABLE monthly_icons(repo TEXT PRIMARY KEY, webp BLOB);"
        "INSERT INTO monthly_icons VALUES('x/y', x'00');"));
  }
  {
    auto storage = library.open();
    EXPECT_EQ(transfer_columns(storage).back(), "directory");
    // The row from before the migration gets NULL, meaning that no folder was recorded for it.
    EXPECT_EQ(integer(storage, "SELECT count(*) FROM transfers WHERE directory IS NULL"), 1);
    EXPECT_EQ(integer(storage, "SELECT count(*) FROM sqlite_master WHERE name='monthly_icons'"), 0);
  }
  // The second opening meets a migrated table. Adding the column again would be a duplicate column
  // error in SQLite, so opening has to check for it first.
  auto again = library.open();
  const auto columns = transfer_columns(again);
  EXPECT_EQ(std::count(columns.begin(), columns.end(), "directory"), 1);
  EXPECT_EQ(columns.back(), "directory");
  // The planted row received id 1 and has no transfer_files row, yet it must still be readable.
  auto record = again.transfer(1);
  ASSERT_TRUE(record) << record.error();
  EXPECT_EQ(record->status, "complete");
}

TEST(StorageOpen, RepairsTransfersLeftInFlight) {
  struct Case {
    bool pinned;
    std::string status;
    std::string message;
    std::string status_after;
    std::string message_after;
  };
  // Queued and downloading rows cannot still be running after a restart. With a transfer_files row
  // they become paused and can be resumed; without one they become failed and ask for a retry. The
  // last four rows are in other states and must keep their status and message.
  const std::vector<Case> cases = {
      {true, "downloading", "", "paused", "上次下载已中断"},
      {true, "queued", "", "paused", "上次下载已中断"},
      {false, "queued", "", "failed", "上次下载已中断，请重试"},
      {false, "downloading", "", "failed", "上次下载已中断，请重试"},
      {true, "complete", "SHA-256 校验通过", "complete", "SHA-256 校验通过"},
      {true, "paused", "已暂停", "paused", "已暂停"},
      {false, "cancelled", "已取消", "cancelled", "已取消"},
      {true, "failed", "网络错误", "failed", "网络错误"},
  };
  fixtures::Library library;
  {
    // This opening sees an empty table; the rows are added afterwards, so the repair happens at
    // the next one.
    auto storage = library.open();
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const auto id = std::to_string(i + 1);
      // Ids start at 1, so case i is found again as i + 1. The rows share a repository, which
      // add_transfer would refuse while one of them is busy. The value 77 marks the progress.
      run(storage, "INSERT INTO transfers(id,repo,name,size,done,status,message) VALUES(" + id +
                       ",'acme/Rocket','f" + id + ".dmg',1000,77,'" + cases[i].status + "','" +
                       cases[i].message + "')");
      if (cases[i].pinned) {
        run(storage, "INSERT INTO transfer_files(id,tag,expected,mirror,attempt) VALUES(" + id +
                         ",'v1',NULL,0,1)");
      }
    }
  }
  auto storage = library.open();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto record = storage.transfer(static_cast<std::int64_t>(i + 1));
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(record->status, cases[i].status_after) << i;
    EXPECT_EQ(record->message, cases[i].message_after) << i;
    // Progress survives the repair for paused and failed rows alike.
    EXPECT_EQ(record->done, 77u) << i;
  }
}

TEST(StorageOpen, ChoosesTheStoredCatalogUnlessItIsOlderOrInvalid) {
  const std::string builtin_time = "2025-06-01T08:30:00.000Z";
  struct Case {
    std::string what;
    std::string stored;
    std::string chosen;
  };
  // A stored catalog wins when its time is equal or later: 08:30:00.000 and .001 are taken,
  // 08:29:59.999 is not. The last case has the accepted time, so it is refused solely for having
  // no macOS app.
  const std::vector<Case> cases = {
      {"same time", fixtures::catalog_text({fixtures::app("other", "App")}, builtin_time),
       "other/App"},
      {"newer", fixtures::catalog_text({fixtures::app("other", "App")}, "2025-06-01T08:30:00.001Z"),
       "other/App"},
      {"older by a millisecond",
       fixtures::catalog_text({fixtures::app("other", "App")}, "2025-06-01T08:29:59.999Z"),
       "acme/Rocket"},
      {"not a catalog", "{\"generatedAt\":", "acme/Rocket"},
      {"no macOS app",
       fixtures::catalog_text({fixtures::app("other", "App", {"windows"})}, builtin_time),
       "acme/Rocket"},
  };
  // Built-in data prepared as the data generator prepares it chooses the same way.
  for (const bool prepared : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(prepared ? "prepared" : "not prepared");
      fixtures::Library library;
      if (prepared) {
        // Fills in the derived parts beforehand, so both ways of supplying built-in data run
        // through the same cases.
        auto made = catalog::prepare(library.data.builtin());
        ASSERT_TRUE(made.ok()) << made.error();
        library.data.windows_names = made->windows_names;
        library.data.working = made->working;
      }
      {
        auto storage = library.open();
        // With nothing cached yet the built-in catalog is used. Its Windows-only project is
        // missing from the app names but still present in the platform data.
        EXPECT_EQ(fixtures::app_names(storage.catalog()), std::vector<std::string>{"acme/Rocket"});
        EXPECT_TRUE(storage.catalog().platforms.contains("winonly/Tool"));
        // The choice is made while opening, so this row takes effect at the next one.
        auto insert = storage.connection.prepare("INSERT INTO cache(id,payload) VALUES(1,?1)");
        insert->bind(1, std::string_view(c.stored));
        ASSERT_TRUE(insert->execute());
      }
      auto storage = library.open();
      const auto names = fixtures::app_names(storage.catalog());
      ASSERT_FALSE(names.empty()) << c.what;
      EXPECT_EQ(names.front(), c.chosen) << c.what;
      // The text kept beside the catalog must be that of the chosen catalog, not of a stored one
      // that was passed over.
      EXPECT_EQ(*storage.catalog_text, *storage.catalog().to_json()) << c.what;
      EXPECT_EQ(integer(storage, "SELECT count(*) FROM cache WHERE id=1"), 1) << c.what;
    }
  }
}

TEST(StorageOpen, FailsWithTheDatabaseOrCatalogText) {
  fixtures::Library library;
  // A directory at the database path makes SQLite fail to open it. open_file is called directly
  // because it returns the error as a value.
  std::filesystem::create_directory(library.path);
  auto folder = Storage::open_file(library.path, library.data.builtin());
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error(), "unable to open database file");

  fixtures::Library broken;
  // Valid JSON, but an array and not a catalog object, so the failure comes from the catalog and
  // not from the database.
  broken.data.main = "[]";
  auto bad = Storage::open_file(broken.path, broken.data.builtin());
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "目录格式无效");
}

TEST(StorageOpen, DeletingATransferDeletesItsResumeRowAndTokensDiffer) {
  fixtures::Library library;
  auto storage = library.open();
  // The token is left out, so the database supplies it. Both rows come from one statement, so
  // differing tokens show that a value is made per row.
  run(storage,
      "INSERT INTO transfers(id,repo,name,size,status) VALUES(1,'a/b','x',1,'failed'),"
      "(2,'a/c','y',1,'failed');"
      "INSERT INTO transfer_files(id,tag,mirror,attempt) VALUES(1,'v1',0,1),(2,'v1',0,1);");
  // GLOB is case sensitive and matches the entire value, so four groups of eight classes demand
  // exactly 32 lowercase hex digits.
  EXPECT_EQ(integer(storage,
                    "SELECT count(*) FROM transfer_files WHERE token GLOB "
                    "'[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]"
                    "[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]"
                    "[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]"
                    "[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]'"),
            2);
  EXPECT_EQ(integer(storage, "SELECT count(DISTINCT token) FROM transfer_files"), 2);
  // The matching resume row goes with the transfer although no statement here deletes it.
  run(storage, "DELETE FROM transfers WHERE id=1");
  EXPECT_EQ(integer(storage, "SELECT count(*) FROM transfer_files"), 1);
}

}  // namespace
