/*
 * Follows download records through the storage calls: add, pin, update, requeue, history and
 * remove. Adding creates a row in transfers; pinning adds its resume row in transfer_files and
 * fills in the caller's record, and requeue needs that resume row. Callers hold copies of rows, so
 * many tests change the database behind such a copy to check that stale data is refused. Refused
 * calls are checked twice, by their exact error text and by the rows, statuses or attempt counts
 * they must leave alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/fixtures/library.h"

namespace {

using fixtures::integer;
using fixtures::run;

// A well-formed digest: the prefix and 64 hex digits. Admission depends on this form, and a short
// value such as sha256:abc does not count.
const std::string kDigest = "sha256:" + std::string(64, 'a');

class Transfers : public ::testing::Test {
 protected:
  fixtures::Library library;
  Storage storage = library.open();

  // Pin updates the record in place, so the returned copy already has its token and attempt 1.
  // Errors are thrown because ASSERT cannot be used in a function that returns a value.
  Transfer pinned(const std::string& repo, const std::optional<std::string>& expected = kDigest) {
    auto added = storage.add_transfer(repo, "Rocket.dmg", 1024, expected);
    if (!added) throw std::runtime_error(added.error());
    auto pin = storage.pin(*added, "v1.0", expected, false);
    if (!pin) throw std::runtime_error(pin.error());
    return *added;
  }

  // Goes around the storage rules to put a row into any state. Copies held by the test are not
  // changed, so they must be read again or are deliberately stale.
  void set_status(std::int64_t id, const std::string& status) {
    run(storage, "UPDATE transfers SET status='" + status + "' WHERE id=" + std::to_string(id));
  }

  std::int64_t rows() { return integer(storage, "SELECT count(*) FROM transfers"); }
};

TEST_F(Transfers, NewRecordThenPinned) {
  auto added = storage.add_transfer("acme/Rocket", "Rocket.dmg", 1024, std::nullopt);
  ASSERT_TRUE(added) << added.error();
  EXPECT_EQ(added->repo, "acme/Rocket");
  EXPECT_EQ(added->name, "Rocket.dmg");
  EXPECT_EQ(added->size, 1024u);
  EXPECT_EQ(added->done, 0u);
  EXPECT_EQ(added->status, "queued");
  EXPECT_EQ(added->message, "");
  EXPECT_EQ(added->digest, "");
  // Until it is pinned, a record has no resume row, and these fields show blank, zero or unset
  // values.
  EXPECT_EQ(added->tag, "");
  EXPECT_EQ(added->token, "");
  EXPECT_EQ(added->attempt, 0u);
  EXPECT_FALSE(added->mirror);
  EXPECT_FALSE(added->expected);
  EXPECT_FALSE(added->directory);
  EXPECT_GT(added->created, 0);

  ASSERT_TRUE(storage.pin(*added, "v1.0", kDigest, true));
  EXPECT_EQ(added->attempt, 1u);
  EXPECT_EQ(added->tag, "v1.0");
  EXPECT_EQ(added->expected, kDigest);
  EXPECT_TRUE(added->mirror);
  ASSERT_EQ(added->token.size(), 32u);
  EXPECT_EQ(added->token.find_first_not_of("0123456789abcdef"), std::string::npos);

  auto read = storage.transfer(added->id);
  ASSERT_TRUE(read) << read.error();
  // The token is compared separately because the JSON form does not contain it.
  EXPECT_EQ(read->token, added->token);
  EXPECT_EQ(read->to_json(), added->to_json());

  const auto json = added->to_json();
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  // The exact list also guards what is left out: token and directory must not appear in the JSON.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "repo", "name", "size", "done", "status",
                                            "message", "created", "digest", "tag", "expected",
                                            "mirror", "attempt"}));
  EXPECT_EQ(json["expected"], kDigest);
  EXPECT_EQ(json["mirror"], true);
  EXPECT_EQ(json["attempt"], 1);
}

TEST_F(Transfers, PinFailureLeavesTheRecordUnchanged) {
  auto added = storage.add_transfer("acme/Rocket", "Rocket.dmg", 1024, std::nullopt);
  ASSERT_TRUE(added);
  ASSERT_TRUE(storage.pin(*added, "v1", std::nullopt, false));
  const auto before = *added;
  // A transfer has one resume row, so the second pin breaks the key. Tag, digest and mirror all
  // differ from the first call, so a record filled in before the insert succeeded would show.
  auto again = storage.pin(*added, "v2", kDigest, true);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "UNIQUE constraint failed: transfer_files.id");
  EXPECT_EQ(added->to_json(), before.to_json());
  EXPECT_EQ(added->token, before.token);
}

TEST_F(Transfers, ARepositoryHasOneBusyTransferWhateverTheLetterCase) {
  struct Case {
    std::string existing;
    bool refused;
  };
  // A paused transfer still occupies its repository; complete, failed and cancelled ones do not.
  const Case cases[] = {{"queued", true},    {"downloading", true}, {"paused", true},
                        {"complete", false}, {"failed", false},     {"cancelled", false}};
  for (const auto& c : cases) {
    // Clears the previous round, so the expected counts are 1 after a refusal and 2 after an
    // admission.
    run(storage, "DELETE FROM transfers");
    run(storage, "INSERT INTO transfers(repo,name,size,status) VALUES('Someone/tool','a',1,'" +
                     c.existing + "')");
    // The digest lets this repository pass admission, which leaves the busy check as the reason
    // for a refusal. The spelling differs from the stored Someone/tool in letter case.
    auto added = storage.add_transfer("someone/Tool", "Tool.zip", 5, kDigest);
    if (c.refused) {
      ASSERT_FALSE(added) << c.existing;
      EXPECT_EQ(added.error(), "已在下载队列中");
      EXPECT_EQ(rows(), 1) << c.existing;
    } else {
      EXPECT_TRUE(added) << c.existing << ": " << added.error();
      EXPECT_EQ(rows(), 2) << c.existing;
    }
  }
}

TEST_F(Transfers, AdmissionDecidesBeforeAnythingIsWritten) {
  struct Case {
    std::string repo;
    std::optional<std::string> expected;
    std::string answer;  // empty: admitted
  };
  // Three ways in: a repository the catalog knows, the special name starting with @, or an unknown
  // repository with a well-formed digest. A missing or short digest does not help. ACME/rocket is
  // refused even with a good digest, because it differs from a catalog entry in letter case alone.
  const Case cases[] = {
      {"acme/Rocket", std::nullopt, ""},
      {"listed/Project", std::nullopt, ""},
      {"stranger/app", kDigest, ""},
      {"@tavelo", std::nullopt, ""},
      {"stranger/app2", std::nullopt, "目录中没有该项目"},
      {"stranger/app3", "sha256:abc", "目录中没有该项目"},
      {"ACME/rocket", kDigest, "目录中没有该项目"},
  };
  for (const auto& c : cases) {
    // Admitted rows from earlier rounds stay in the table, so the count is taken relative to this
    // point.
    const auto before = rows();
    auto added = storage.add_transfer(c.repo, "f.zip", 1, c.expected);
    if (c.answer.empty()) {
      EXPECT_TRUE(added) << c.repo << ": " << added.error();
      EXPECT_EQ(rows(), before + 1);
    } else {
      ASSERT_FALSE(added) << c.repo;
      EXPECT_EQ(added.error(), c.answer) << c.repo;
      EXPECT_EQ(rows(), before) << c.repo;
    }
  }
}

TEST_F(Transfers, EachRecordKeepsTheFolderStoredWhenItWasAdded) {
  auto first = storage.add_transfer("acme/Rocket", "a.dmg", 1, std::nullopt);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->directory);
  // The folder is copied into a record when it is added. Changing the setting between the two
  // calls must affect the second record and leave the first without a folder.
  ASSERT_TRUE(storage.set_download_directory("/data/Downloads/Apps"));
  auto second = storage.add_transfer("listed/Project", "b.dmg", 1, std::nullopt);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->directory, "/data/Downloads/Apps");
  EXPECT_FALSE(storage.transfer(first->id)->directory);
}

TEST_F(Transfers, UpdateWritesProgressAndOutcomeOnly) {
  auto record = pinned("acme/Rocket");
  const auto created = record.created;
  record.status = "complete";
  record.done = 1024;
  record.message = "SHA-256 校验通过";
  record.digest = std::string(64, 'b');
  // The name is written along with the outcome, while the changed size and repo below must be
  // ignored: the row keeps 1024 and acme/Rocket.
  record.name = "Rocket (1).dmg";
  record.size = 9;
  record.repo = "other/repo";
  ASSERT_TRUE(storage.update(record, std::string("/dl/Rocket (1).dmg")));
  auto read = storage.transfer(record.id);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, "complete");
  EXPECT_EQ(read->done, 1024u);
  EXPECT_EQ(read->message, "SHA-256 校验通过");
  EXPECT_EQ(read->digest, std::string(64, 'b'));
  EXPECT_EQ(read->name, "Rocket (1).dmg");
  EXPECT_EQ(read->size, 1024u);
  EXPECT_EQ(read->repo, "acme/Rocket");
  EXPECT_EQ(read->created, created);
  // The path is passed beside the record and is checked with SQL.
  EXPECT_EQ(integer(storage, "SELECT count(*) FROM transfers WHERE path='/dl/Rocket (1).dmg'"), 1);

  Transfer ghost = record;
  // Updating an id that does not exist succeeds without effect; it must not insert a row.
  ghost.id = 999;
  EXPECT_TRUE(storage.update(ghost, std::nullopt));
  EXPECT_EQ(rows(), 1);
}

TEST_F(Transfers, HistoryIsNewestFirstAndReadsUnpinnedRows) {
  const auto first = pinned("acme/Rocket");
  // This row is newer and has no resume row. An inner join would lose it, so history has to list
  // it with blank values.
  auto update = storage.add_transfer("@tavelo", "Tavelo-0.7.0-macos-arm64.dmg", 4096, std::nullopt);
  ASSERT_TRUE(update);
  auto history = storage.history();
  ASSERT_TRUE(history) << history.error();
  ASSERT_EQ(history->size(), 2u);
  EXPECT_EQ((*history)[0].id, update->id);
  EXPECT_EQ((*history)[0].tag, "");
  EXPECT_EQ((*history)[0].token, "");
  EXPECT_EQ((*history)[0].attempt, 0u);
  EXPECT_EQ((*history)[1].id, first.id);
  EXPECT_EQ((*history)[1].token, first.token);
}

TEST_F(Transfers, UnreadableRows) {
  EXPECT_EQ(storage.transfer(42).error(), "未找到下载记录");
  const auto record = pinned("acme/Rocket");
  // Size is unsigned, so -1 cannot be read. Reading one record reports it as not found, like a
  // missing id, whereas history passes on the conversion error.
  run(storage, "UPDATE transfers SET size=-1 WHERE id=" + std::to_string(record.id));
  EXPECT_EQ(storage.transfer(record.id).error(), "未找到下载记录");
  auto history = storage.history();
  ASSERT_FALSE(history);
  // The index counts result columns from zero, with size fourth and attempt thirteenth, so
  // reordering the query changes these texts.
  EXPECT_EQ(history.error(), "Integer -1 out of range at index 3");

  // Repairs the size first; otherwise reading would stop there and not reach the attempt column.
  run(storage, "UPDATE transfers SET size=1 WHERE id=" + std::to_string(record.id));
  // One more than 32 bits can hold; 4294967295, used below, is the largest value that still reads.
  run(storage, "UPDATE transfer_files SET attempt=4294967296");
  EXPECT_EQ(storage.history().error(), "Integer 4294967296 out of range at index 12");
  run(storage, "UPDATE transfer_files SET attempt=4294967295");
  EXPECT_EQ((*storage.history())[0].attempt, 4294967295u);
}

TEST_F(Transfers, RequeueRefusesARecordThatChangedSinceItWasRead) {
  auto record = pinned("acme/Rocket");
  set_status(record.id, "paused");
  auto read = *storage.transfer(record.id);
  // The copy still says paused while the row is now cancelled. Requeue must notice the difference
  // even though a cancelled record can be requeued when read afresh.
  set_status(record.id, "cancelled");

  const auto before = read;
  auto stale = storage.requeue(read, true);
  ASSERT_FALSE(stale);
  EXPECT_EQ(stale.error(), "任务已变化或该项目已在下载队列中");
  EXPECT_EQ(read.to_json(), before.to_json());
  EXPECT_EQ(storage.transfer(record.id)->status, "cancelled");
  EXPECT_EQ(storage.transfer(record.id)->attempt, 1u);

  auto fresh = *storage.transfer(record.id);
  run(storage, "UPDATE transfers SET message='已取消',digest='x',done=300 WHERE id=" +
                   std::to_string(record.id));
  // Read again so that the copy holds the message, digest and progress just written.
  fresh = *storage.transfer(record.id);
  // Requeue clears the message and digest, raises the attempt from 1 to 2 and takes the new mirror
  // choice. Progress of 300 and the token are kept, and the caller's copy ends up equal to the
  // row.
  ASSERT_TRUE(storage.requeue(fresh, true));
  EXPECT_EQ(fresh.status, "queued");
  EXPECT_EQ(fresh.message, "");
  EXPECT_EQ(fresh.digest, "");
  EXPECT_EQ(fresh.attempt, 2u);
  EXPECT_TRUE(fresh.mirror);
  EXPECT_EQ(fresh.done, 300u);
  EXPECT_EQ(fresh.token, record.token);
  EXPECT_EQ(storage.transfer(record.id)->to_json(), fresh.to_json());
}

TEST_F(Transfers, TwoResumesOfOneRecordCountOneAttempt) {
  auto record = pinned("acme/Rocket");
  set_status(record.id, "paused");
  auto first = *storage.transfer(record.id);
  // Both copies say paused with attempt 1. After the first resume the row has attempt 2, and its
  // status is then set back to paused. The status alone would let the second copy through, so the
  // attempt number has to give it away.
  auto second = first;
  ASSERT_TRUE(storage.requeue(first, false));
  set_status(record.id, "paused");  // paused again before the second resume arrives
  auto late = storage.requeue(second, false);
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error(), "任务已变化或该项目已在下载队列中");
  const auto stored = *storage.transfer(record.id);
  EXPECT_EQ(stored.attempt, 2u);
  EXPECT_EQ(stored.status, "paused");  // the status change of the refused resume rolled back
  EXPECT_EQ(second.attempt, 1u);
}

TEST_F(Transfers, RequeueRefusesWhileTheRepositoryIsBusyOrTheRecordIsUnpinned) {
  auto record = pinned("acme/Rocket");
  set_status(record.id, "failed");
  // Another transfer of the same repository, in capitals and paused, is enough to block the
  // requeue of the failed one.
  run(storage, "INSERT INTO transfers(repo,name,size,status) VALUES('ACME/ROCKET','b',1,'paused')");
  auto read = *storage.transfer(record.id);
  EXPECT_EQ(storage.requeue(read, false).error(), "任务已变化或该项目已在下载队列中");
  EXPECT_EQ(storage.transfer(record.id)->status, "failed");

  // Added but not pinned, so there is no resume row whose attempt could be raised. The status
  // would allow a requeue, and it must still be cancelled after the refusal.
  auto bare = storage.add_transfer("listed/Project", "Project.zip", 1, std::nullopt);
  ASSERT_TRUE(bare);
  set_status(bare->id, "cancelled");
  auto unpinned = *storage.transfer(bare->id);
  EXPECT_EQ(storage.requeue(unpinned, false).error(), "任务已变化或该项目已在下载队列中");
  EXPECT_EQ(storage.transfer(bare->id)->status, "cancelled");
}

TEST_F(Transfers, OnlyFinishedTransfersAreRemoved) {
  auto record = pinned("acme/Rocket");
  set_status(record.id, "downloading");
  // A running transfer and an unknown id get the same answer, and neither call may delete
  // anything.
  EXPECT_EQ(storage.remove_transfer(record.id).error(), "记录不存在或下载尚未结束");
  EXPECT_EQ(storage.remove_transfer(777).error(), "记录不存在或下载尚未结束");
  EXPECT_EQ(rows(), 1);
  set_status(record.id, "failed");
  ASSERT_TRUE(storage.remove_transfer(record.id));
  EXPECT_EQ(rows(), 0);
  // Removing the transfer takes its resume row along.
  EXPECT_EQ(integer(storage, "SELECT count(*) FROM transfer_files"), 0);
}

TEST_F(Transfers, NothingChangesWhileTheUpdateIsBeingInstalled) {
  auto record = pinned("acme/Rocket");
  set_status(record.id, "failed");
  // A fresh copy of a failed, pinned record: tried alone, each operation below would succeed, so
  // the installer flag is what stops it.
  auto read = *storage.transfer(record.id);
  storage.installer.busy = true;
  const std::vector<std::function<Status()>> operations = {
      [&]() -> Status {
        auto added = storage.add_transfer("listed/Project", "a", 1, std::nullopt);
        // add_transfer returns a record on success, so its result is reduced to a plain status to
        // fit the common signature.
        return added ? Status() : std::move(added).take_error();
      },
      [&] { return storage.requeue(read, false); },
      [&] { return storage.remove_transfer(record.id); },
  };
  for (const auto& operation : operations) {
    EXPECT_EQ(operation().error(), "正在安装 Tavelo 更新，请稍候");
  }
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(storage.transfer(record.id)->status, "failed");
  EXPECT_EQ(storage.transfer(record.id)->attempt, 1u);
}

TEST_F(Transfers, FailingStatementsAnswerTheDatabaseText) {
  // Dropped first, while transfers still exists, so the history error names the resume table.
  run(storage, "DROP TABLE transfer_files");
  EXPECT_EQ(storage.history().error(), "no such table: transfer_files");
  run(storage, "DROP TABLE transfers");
  // The repository is in the catalog, so the call passes admission and gets as far as the missing
  // table.
  EXPECT_EQ(storage.add_transfer("acme/Rocket", "a", 1, std::nullopt).error(),
            "no such table: transfers");
  EXPECT_EQ(storage.remove_transfer(1).error(), "no such table: transfers");
}

}  // namespace
