/*
 * Keeps the download records: `add_transfer` queues one, `pin` attaches the file details and a
 * token, `update` saves progress, and `requeue` or `remove_transfer` act on stopped ones. Adding,
 * requeuing and removing are refused while the installer is busy. Conditions on status and attempt
 * sit inside the SQL, so the number of changed rows tells whether the record was still in the
 * expected state. Errors come back as results, and the caller's `Transfer` is changed just after
 * the database work has succeeded.
 */
#include <string>

#include "store/storage.h"

namespace {

constexpr std::string_view installing_update = "正在安装 Tavelo 更新，请稍候";
constexpr std::string_view changed_or_busy = "任务已变化或该项目已在下载队列中";

}  // namespace

Result<Transfer> Storage::add_transfer(std::string_view repo, std::string_view name,
                                       std::uint64_t size,
                                       const std::optional<std::string>& expected) {
  if (installer.busy) return fail(std::string(installing_update));
  // The program's own update package is not a catalog project, so it skips the lookup.
  if (repo != store::update_repository) {
    if (auto known = require_known(repo, expected); !known) return std::move(known).take_error();
  }
  {
    // One unfinished transfer per repository is allowed, and a paused one counts. NOCASE makes
    // "Owner/App" and "owner/app" the same repository.
    auto busy = connection.prepare(
        "SELECT EXISTS(SELECT 1 FROM transfers WHERE repo=?1 COLLATE NOCASE AND status IN "
        "('downloading','queued','paused'))");
    if (!busy) return std::move(busy).take_error();
    busy->bind(1, repo);
    auto row = busy->step();
    if (!row) return std::move(row).take_error();
    auto exists = busy->int64(0);
    if (!exists) return std::move(exists).take_error();
    if (*exists != 0) return fail("已在下载队列中");
  }
  {
    // The download directory is copied from the settings at this moment, so a later change of the
    // setting does not move this transfer. Without the setting the subquery gives NULL.
    auto insert = connection.prepare(
        "INSERT INTO transfers(repo,name,size,status,directory)\n"
        "VALUES(?1,?2,?3,'queued',(SELECT value FROM settings WHERE key='download_directory'))");
    if (!insert) return std::move(insert).take_error();
    insert->bind(1, repo).bind(2, name).bind(3, static_cast<std::int64_t>(size));
    if (auto inserted = insert->execute(); !inserted) return std::move(inserted).take_error();
  }
  // Reads the row back to pick up the defaults the database filled in. The row id must be taken
  // before another insert on this connection. There is no `transfer_files` row yet, so tag and
  // token are empty and attempt is 0 until `pin` runs.
  return transfer(connection.last_insert_rowid());
}

// Expects a transfer that is already stored and not yet pinned: `id` refers to `transfers` and is
// the primary key of `transfer_files`, so a second pin of the same id fails.
Status Storage::pin(Transfer& transfer, std::string_view tag,
                    const std::optional<std::string>& expected, bool mirror) {
  // The token is made by the column default, 16 random bytes as 32 hexadecimal digits, and
  // RETURNING hands it back without a second query.
  auto statement = connection.prepare(
      "INSERT INTO transfer_files(id,tag,expected,mirror,attempt) VALUES(?1,?2,?3,?4,1) "
      "RETURNING token");
  if (!statement) return std::move(statement).take_error();
  statement->bind(1, transfer.id).bind(2, tag).bind(3, expected);
  statement->bind(4, std::int64_t{mirror ? 1 : 0});
  auto row = statement->step();
  if (!row) return std::move(row).take_error();
  if (!*row) return fail(connection.error_text());
  auto token = statement->text(0);
  if (!token) return std::move(token).take_error();
  // Run to the end so that the insert is complete before the record is changed.
  if (auto finished = statement->execute(); !finished) return std::move(finished).take_error();
  // The fields are set after the last step that can fail, so an error leaves the caller's record
  // as it was.
  transfer.token = std::move(*token);
  transfer.tag = std::string(tag);
  transfer.expected = expected;
  transfer.mirror = mirror;
  transfer.attempt = 1;
  return {};
}

// Saves the fields that change during a download. `path` is written on each call, so a caller that
// wants to keep the stored path has to pass it again.
Status Storage::update(const Transfer& transfer, const std::optional<std::string>& path) {
  auto statement = connection.prepare(
      "UPDATE transfers SET status=?1,done=?2,message=?3,digest=?4,path=?5,name=?7 WHERE id=?6");
  if (!statement) return std::move(statement).take_error();
  statement->bind(1, std::string_view(transfer.status))
      .bind(2, static_cast<std::int64_t>(transfer.done))
      .bind(3, std::string_view(transfer.message))
      .bind(4, std::string_view(transfer.digest))
      .bind(5, path)
      .bind(6, transfer.id)
      .bind(7, std::string_view(transfer.name));
  auto changed = statement->execute();
  if (!changed) return std::move(changed).take_error();
  return {};
}

// Newest first, since ids grow with each insert. One unreadable row fails the whole list.
Result<std::vector<Transfer>> Storage::history() {
  auto statement = connection.prepare(std::string(store::transfer_select) + " ORDER BY id DESC");
  if (!statement) return std::move(statement).take_error();
  std::vector<Transfer> transfers;
  while (true) {
    auto row = statement->step();
    if (!row) return std::move(row).take_error();
    if (!*row) break;
    auto transfer = Transfer::from_row(*statement);
    if (!transfer) return std::move(transfer).take_error();
    transfers.push_back(std::move(*transfer));
  }
  return transfers;
}

// A failing statement, a missing row and an unreadable row all give the same "not found" message.
Result<Transfer> Storage::transfer(std::int64_t id) {
  auto statement = connection.prepare(std::string(store::transfer_select) + " WHERE id=?1");
  if (!statement) return fail("未找到下载记录");
  statement->bind(1, id);
  auto row = statement->step();
  if (!row || !*row) return fail("未找到下载记录");
  auto transfer = Transfer::from_row(*statement);
  if (!transfer) return fail("未找到下载记录");
  return std::move(*transfer);
}

// Puts a stopped transfer back in the queue as a new attempt. `transfer` must hold the status and
// attempt last read from the database, because both serve as the condition for the change.
Status Storage::requeue(Transfer& transfer, bool mirror) {
  if (installer.busy) return fail(std::string(installing_update));
  if (auto known = require_known(transfer.repo, transfer.expected); !known) return known;
  // Status and attempt change together: if the second update matches nothing, the function returns
  // before the commit.
  auto transaction = db::Transaction::begin(connection);
  if (!transaction) return std::move(transaction).take_error();
  {
    // The row must still have the status the caller saw, and that status must be a stopped one.
    // `id!=?1` keeps a paused transfer from blocking itself, as 'paused' is also in the list of
    // unfinished states.
    auto queue = connection.prepare(
        "UPDATE transfers SET status='queued',message='',digest='' WHERE id=?1 AND status=?2\n"
        "AND status IN ('paused','failed','cancelled')\n"
        "AND NOT EXISTS (SELECT 1 FROM transfers WHERE repo=?3 COLLATE NOCASE AND id!=?1 AND "
        "status IN ('downloading','queued','paused'))");
    if (!queue) return std::move(queue).take_error();
    queue->bind(1, transfer.id)
        .bind(2, std::string_view(transfer.status))
        .bind(3, std::string_view(transfer.repo));
    auto changed = queue->execute();
    if (!changed) return std::move(changed).take_error();
    if (*changed != 1) return fail(std::string(changed_or_busy));
  }
  {
    // With attempt 1 in hand the row goes to 2; if another requeue has already made it 2, nothing
    // matches and the call is refused. A transfer that was not pinned has no row here and is
    // refused too.
    auto count = connection.prepare(
        "UPDATE transfer_files SET mirror=?2,attempt=attempt+1 WHERE id=?1 AND attempt=?3");
    if (!count) return std::move(count).take_error();
    count->bind(1, transfer.id)
        .bind(2, std::int64_t{mirror ? 1 : 0})
        .bind(3, static_cast<std::int64_t>(transfer.attempt));
    auto changed = count->execute();
    if (!changed) return std::move(changed).take_error();
    if (*changed != 1) return fail(std::string(changed_or_busy));
  }
  if (auto committed = transaction->commit(); !committed) return committed;
  // Repeats the committed changes in memory, so the record can be used without reading it again.
  transfer.status = transfer_status::queued;
  transfer.message.clear();
  transfer.digest.clear();
  transfer.attempt += 1;
  transfer.mirror = mirror;
  return {};
}

Status Storage::remove_transfer(std::int64_t id) {
  if (installer.busy) return fail(std::string(installing_update));
  // The status condition keeps queued, running and paused transfers. Deleting the record also
  // removes its `transfer_files` row through the cascade, which relies on the foreign-keys setting
  // made at opening.
  auto statement = connection.prepare(
      "DELETE FROM transfers WHERE id=?1 AND status IN ('complete','failed','cancelled')");
  if (!statement) return std::move(statement).take_error();
  statement->bind(1, id);
  auto deleted = statement->execute();
  if (!deleted) return std::move(deleted).take_error();
  // Zero rows can mean an unknown id or an unfinished transfer, so the message names both.
  if (*deleted == 0) return fail("记录不存在或下载尚未结束");
  return {};
}
