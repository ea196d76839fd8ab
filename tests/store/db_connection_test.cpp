/*
 * Checks with a small database that an empty text survives being written and read back.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "store/db/connection.h"
#include "support/temp_dir.h"

namespace {

TEST(DbConnection, AnEmptyViewBindsAsEmptyTextNotNull) {
  testkit::TempDir dir;
  auto connection = db::Connection::open((dir / "t.db").string());
  ASSERT_TRUE(connection.ok());
  ASSERT_TRUE(connection->execute_batch("CREATE TABLE t(v TEXT NOT NULL);").ok());
  auto insert = connection->prepare("INSERT INTO t(v) VALUES(?1)");
  ASSERT_TRUE(insert.ok());
  // A default view has a null data pointer. SQLite binds a null text pointer as NULL, which the
  // NOT NULL column would refuse.
  insert->bind(1, std::string_view());
  auto changed = insert->execute();
  ASSERT_TRUE(changed.ok()) << changed.error();
  auto read = connection->prepare("SELECT v FROM t");
  ASSERT_TRUE(read.ok());
  ASSERT_TRUE(*read->step());
  EXPECT_EQ(*read->text(0), "");
}

}  // namespace
