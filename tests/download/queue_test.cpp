/*
 * Runs downloads through the queue against a fake host and checks each outcome in the announced
 * events, the stored row and the files on disk. The usual path is serve() to offer an asset,
 * start() to queue it, and events.wait_final() to wait until the worker has announced an end;
 * checks made before that wait would race with the worker. A route set after serve() replaces the
 * answer for the same address, so it has to come before start(). Sources that stall hold a
 * transfer at a known point, where pause and cancel can meet it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "download/lifecycle.h"
#include "download/partial.h"
#include "download/resume.h"
#include "download_fixture.h"

namespace {

namespace fs = std::filesystem;
using testkit::sha256_hex;

class Queue : public testkit::DownloadTest {};

TEST_F(Queue, DownloadRunsToAPublishedVerifiedFile) {
  const testkit::Served file = serve("acme/Rocket", "tool.dmg", 5000);
  const Transfer started = start("acme/Rocket", "tool.dmg");
  // start() returns the row as it was queued, so "queued" is seen here and is not among the events
  // checked below.
  EXPECT_EQ(started.status, "queued");
  EXPECT_EQ(started.attempt, 1u);
  EXPECT_EQ(started.token.size(), 32u);

  const Transfer done = events.wait_final(started.id);
  EXPECT_EQ(done.status, "complete");
  EXPECT_EQ(done.message, "SHA-256 校验通过");
  EXPECT_EQ(done.done, 5000u);
  EXPECT_EQ(done.digest, sha256_hex(file.bytes));
  EXPECT_EQ(events.statuses(started.id), (std::vector<std::string>{"downloading", "complete"}));
  EXPECT_EQ(testkit::read_file(downloads / "tool.dmg"), file.bytes);
  EXPECT_EQ(stored_path(started.id), (downloads / "tool.dmg").string());
  EXPECT_EQ(row(started.id).status, "complete");
  // No temporary file may remain once the download has been published under its final name.
  EXPECT_TRUE(files_starting(downloads, ".tavelo-").empty());

  const fakes::Seen request = host.requests().back();
  // Without content coding, the bytes received are the bytes of the file, so the size, the digest
  // and any later range offset all refer to the same data.
  EXPECT_EQ(request.header("Accept-Encoding"), "identity");
  EXPECT_EQ(request.header("Range"), "");
  EXPECT_EQ(request.header("User-Agent"), "Tavelo/0.6.0");
}

// Files already present are left alone. "tool.dmg" and "tool (1).dmg" are taken, so the number
// goes up to 2, and both the event and the stored row carry the new name.
TEST_F(Queue, PublicationTakesTheNextFreeName) {
  testkit::write_file(downloads / "tool.dmg", "older");
  testkit::write_file(downloads / "tool (1).dmg", "older still");
  const testkit::Served file = serve("acme/Rocket", "tool.dmg", 3000);
  const Transfer done = events.wait_final(start("acme/Rocket", "tool.dmg").id);
  EXPECT_EQ(done.status, "complete");
  EXPECT_EQ(done.name, "tool (2).dmg");
  EXPECT_EQ(row(done.id).name, "tool (2).dmg");
  EXPECT_EQ(testkit::read_file(downloads / "tool (2).dmg"), file.bytes);
  EXPECT_EQ(testkit::read_file(downloads / "tool.dmg"), "older");
}

TEST_F(Queue, WrongDigestFailsAndDiscardsThePartialFile) {
  testkit::Served file = serve("acme/Rocket", "tool.dmg", 5000);
  // Only the release entry is changed, after serve() has set up the bytes. The digest is well
  // formed but does not match, so the download runs to its end before it fails.
  releases["acme/Rocket"].assets[0].digest = "sha256:" + std::string(64, 'e');
  const Transfer done = events.wait_final(start("acme/Rocket", "tool.dmg").id);
  EXPECT_EQ(done.status, "failed");
  EXPECT_EQ(done.message, "文件校验值与发布记录不一致，已丢弃临时文件");
  // The partial file is gone, so the progress goes back to 0: nothing is left to continue from.
  EXPECT_EQ(done.done, 0u);
  EXPECT_EQ(done.digest, "");
  EXPECT_TRUE(files_starting(downloads, ".tavelo-").empty());
  EXPECT_FALSE(fs::exists(downloads / "tool.dmg"));
}

TEST_F(Queue, RefusalsLeaveNoRow) {
  // Served without a digest so that the first row below reaches the mirror refusal. The other rows
  // show that the asset name must match in letter case and that the repository must be among the
  // confirmed releases.
  serve("acme/Rocket", "tool.dmg", 100, /*with_digest=*/false);
  struct Case {
    std::string repo, name;
    bool mirror;
    std::string sentence;
  };
  const std::vector<Case> cases = {
      {"acme/Rocket", "tool.dmg", true, "缺少有效的校验值，无法使用镜像"},
      {"acme/Rocket", "other.dmg", false, "此文件不在已确认的发布列表中"},
      {"acme/Rocket", "TOOL.DMG", false, "此文件不在已确认的发布列表中"},
      {"someone/Unconfirmed", "tool.dmg", false, "请重新打开软件详情，确认最新版本后再试"},
  };
  for (const Case& one : cases) {
    Result<Transfer> started = download::start(context, one.repo, one.name, one.mirror);
    ASSERT_FALSE(started) << one.name;
    EXPECT_EQ(started.error(), one.sentence);
  }
  auto guard = storage->lock();
  EXPECT_TRUE((*guard)->history()->empty());
}

TEST_F(Queue, MirrorDownloadGoesToTheMirrorAddress) {
  const testkit::Served file = serve("acme/Rocket", "tool.dmg", 2000);
  // The mirror address is the mirror prefix followed by the complete original address.
  const std::string mirrored = endpoints.download_mirror + file.asset.browser_download_url;
  host.route(mirrored, fakes::file(file.bytes));
  const Transfer started = start("acme/Rocket", "tool.dmg", /*mirror=*/true);
  EXPECT_TRUE(started.mirror);
  EXPECT_EQ(events.wait_final(started.id).status, "complete");
  EXPECT_EQ(host.requests().back().host, "elsewhere.example");
}

TEST_F(Queue, SecondDownloadOfTheSameRepositoryInOtherCaseIsRefused) {
  const testkit::Served file = serve("someone/Tool", "tool.dmg", 5000);
  // The source never answers, so the first transfer is still active when the second is requested.
  host.route(file.asset.browser_download_url, host.silent());
  // The release is entered under the other spelling too; otherwise the request would be refused as
  // unconfirmed before the queue could compare the names.
  releases["SOMEONE/tool"] = releases["someone/Tool"];
  const Transfer first = start("someone/Tool", "tool.dmg");
  Result<Transfer> second = download::start(context, "SOMEONE/tool", "tool.dmg", false);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), "已在下载队列中");
  ASSERT_TRUE(download::cancel(*context, first.id));
  EXPECT_EQ(events.wait_final(first.id).status, "cancelled");
}

// Two silent downloads use up the permits and the third has to wait. Pausing it there must lead
// straight to "paused", with no "downloading" event and no partial file.
TEST_F(Queue, PauseWhileWaitingForAPermitWritesPausedOnly) {
  std::vector<Transfer> running;
  for (const std::string repo : {"first/One", "second/Two"}) {
    const testkit::Served file = serve(repo, "app.dmg", 5000);
    host.route(file.asset.browser_download_url, host.silent());
    running.push_back(start(repo, "app.dmg"));
    // Waits until this transfer has its permit. Without the wait the third one could take it first
    // and would not be left waiting.
    events.wait_for(running.back().id, "downloading");
  }
  serve("third/Three", "app.dmg", 5000);
  const Transfer waiting = start("third/Three", "app.dmg");
  ASSERT_TRUE(download::pause(*context, waiting.id));
  const Transfer paused = events.wait_final(waiting.id);
  EXPECT_EQ(paused.status, "paused");
  EXPECT_EQ(events.statuses(waiting.id), std::vector<std::string>{"paused"});
  EXPECT_FALSE(fs::exists(partial_of(waiting)));

  // Both are cancelled before either is waited for, so the two workers can end side by side.
  for (const Transfer& transfer : running) ASSERT_TRUE(download::cancel(*context, transfer.id));
  for (const Transfer& transfer : running)
    EXPECT_EQ(events.wait_final(transfer.id).status, "cancelled");
}

class Stalled : public Queue {
 protected:
  testkit::Served file;
  Transfer transfer;

  // A transfer whose source sends 1000 of 5000 bytes and then nothing more.
  void SetUp() override {
    Queue::SetUp();
    file = serve("acme/Rocket", "tool.dmg", 5000);
    host.route(file.asset.browser_download_url,
               host.stall_after(200, file.bytes.substr(0, 1000), 5000));
    transfer = start("acme/Rocket", "tool.dmg");
    events.wait_for(transfer.id, "downloading");
    // "downloading" is announced before the bytes are on disk, so the tests also wait for the
    // length; otherwise a pause could find fewer than 1000 bytes.
    wait_for_partial_length(1000);
  }

  void wait_for_partial_length(std::uintmax_t length) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::error_code error;
    // While the file does not exist, file_size sets `error` and returns the largest possible
    // value, so the comparison alone would end the loop at once. Testing `error` as well keeps it
    // waiting.
    while (fs::file_size(partial_of(transfer), error) < length || error) {
      // On a timeout this leaves only the helper, but GoogleTest does not run the test body after
      // a fatal failure in SetUp.
      ASSERT_LT(std::chrono::steady_clock::now(), limit);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

TEST_F(Stalled, PauseKeepsTheBytesAndResumeAsksForTheRest) {
  ASSERT_TRUE(download::pause(*context, transfer.id));
  const Transfer paused = events.wait_final(transfer.id);
  EXPECT_EQ(paused.status, "paused");
  EXPECT_EQ(paused.message, "");
  EXPECT_EQ(paused.done, 1000u);
  EXPECT_EQ(row(transfer.id).done, 1000u);
  // A paused transfer has no running task, so a second pause is an error and not a repeat of the
  // first.
  EXPECT_EQ(download::pause(*context, transfer.id).error(), "下载任务已结束");

  // The stalled route is replaced by one that serves the whole file, so the second attempt can
  // finish.
  host.route(file.asset.browser_download_url, fakes::file(file.bytes));
  Result<Transfer> resumed = download::resume_download(context, transfer.id, std::nullopt);
  ASSERT_TRUE(resumed) << resumed.error();
  EXPECT_EQ(resumed->status, "queued");
  EXPECT_EQ(resumed->attempt, 2u);
  // wait_final would not do here, because the "paused" event of the first attempt already counts
  // as an end.
  const Transfer done = events.wait_for(transfer.id, "complete");
  // The digest covers the whole file, although the second request asked only for its later part.
  EXPECT_EQ(done.digest, sha256_hex(file.bytes));
  EXPECT_EQ(testkit::read_file(downloads / "tool.dmg"), file.bytes);
  // Bytes 0 to 999 are already on disk, so the next one needed is number 1000.
  EXPECT_EQ(host.requests().back().header("Range"), "bytes=1000-");
  EXPECT_EQ(host.requests().back().header("Accept-Encoding"), "identity");
}

TEST_F(Stalled, CancelDuringTheTransferDeletesThePartialFile) {
  ASSERT_TRUE(download::cancel(*context, transfer.id));
  const Transfer cancelled = events.wait_final(transfer.id);
  EXPECT_EQ(cancelled.status, "cancelled");
  EXPECT_EQ(cancelled.message, "已取消");
  // Cancelling deletes the 1000 bytes that a pause would keep, so the progress is set back to 0.
  EXPECT_EQ(cancelled.done, 0u);
  EXPECT_FALSE(fs::exists(partial_of(transfer)));
}

// A cancel that arrives after the pause, before the worker stored "paused", still cancels.
TEST_F(Stalled, CancelRightAfterPauseTakesEffect) {
  ASSERT_TRUE(download::pause(*context, transfer.id));
  {
    // With the storage held, the worker cannot store its pause; the cancel must not wait.
    auto held = storage->lock();
    // This thread holds the storage itself, so a cancel that waited for it would never return. The
    // scope ends right afterwards, which lets the worker store its result.
    ASSERT_TRUE(download::cancel(*context, transfer.id));
  }
  const Transfer ended = events.wait_final(transfer.id);
  EXPECT_EQ(ended.status, "cancelled");
  EXPECT_EQ(ended.message, "已取消");
  EXPECT_EQ(ended.done, 0u);
  // The pause leaves no event of its own: the cancel replaced it before it could be stored.
  EXPECT_EQ(events.statuses(transfer.id), (std::vector<std::string>{"downloading", "cancelled"}));
  const Transfer stored = row(transfer.id);
  EXPECT_EQ(stored.status, "cancelled");
  EXPECT_EQ(stored.done, 0u);
  EXPECT_FALSE(fs::exists(partial_of(transfer)));
}

TEST_F(Stalled, CancelOfAPausedTransferWithoutTask) {
  ASSERT_TRUE(download::pause(*context, transfer.id));
  // After this the worker is finished, so the cancel below has to update the row, delete the file
  // and send the event itself. That is why the events can be checked right after the call, without
  // another wait.
  EXPECT_EQ(events.wait_final(transfer.id).status, "paused");
  ASSERT_TRUE(fs::exists(partial_of(transfer)));
  ASSERT_TRUE(download::cancel(*context, transfer.id));
  EXPECT_EQ(events.statuses(transfer.id),
            (std::vector<std::string>{"downloading", "paused", "cancelled"}));
  EXPECT_EQ(events.of(transfer.id).back().message, "已取消");
  EXPECT_EQ(row(transfer.id).status, "cancelled");
  EXPECT_FALSE(fs::exists(partial_of(transfer)));

  // Cancelling again changes nothing and sends nothing.
  ASSERT_TRUE(download::cancel(*context, transfer.id));
  EXPECT_EQ(events.of(transfer.id).size(), 3u);
}

// Without a published digest a continued file could not be checked, so a pause drops the bytes,
// reports 0 and says that the next attempt starts from the beginning. The outcome does not depend
// on how many bytes had arrived, so the test does not wait for a length.
TEST_F(Queue, PauseWithoutDigestWarnsThatResumeStartsOver) {
  const testkit::Served file = serve("acme/Rocket", "tool.dmg", 5000, /*with_digest=*/false);
  host.route(file.asset.browser_download_url,
             host.stall_after(200, file.bytes.substr(0, 700), 5000));
  const Transfer transfer = start("acme/Rocket", "tool.dmg");
  events.wait_for(transfer.id, "downloading");
  ASSERT_TRUE(download::pause(*context, transfer.id));
  const Transfer paused = events.wait_final(transfer.id);
  EXPECT_EQ(paused.message, "无发布校验值，继续时将从头下载");
  EXPECT_EQ(paused.done, 0u);
  EXPECT_FALSE(fs::exists(partial_of(transfer)));
}

TEST_F(Queue, VolumeWithoutHardLinksFailsThePublication) {
  // Replaced before start() so that the worker sees it. The transfer itself succeeds and only the
  // step that gives the file its final name fails, after which the temporary file must be gone
  // too.
  context->disk.hard_link = [](const fs::path&, const fs::path&) {
    return std::make_error_code(std::errc::cross_device_link);
  };
  serve("acme/Rocket", "tool.dmg", 1000);
  const Transfer done = events.wait_final(start("acme/Rocket", "tool.dmg").id);
  EXPECT_EQ(done.status, "failed");
  EXPECT_EQ(done.message, "无法保存，请确认下载文件夹支持硬链接并且有写入权限");
  EXPECT_TRUE(files_starting(downloads, ".tavelo-").empty());
  EXPECT_FALSE(fs::exists(downloads / "tool.dmg"));
}

TEST_F(Queue, NamesWithoutDotOrLeadingOutAreRefusedAtPublication) {
  for (const std::string name : {"toolkit", "../../escape.dmg"}) {
    serve("acme/Rocket", "served.dmg", 500);
    // Only the listed name changes and the address stays valid, so the bytes do arrive and the
    // name is refused at publication.
    releases["acme/Rocket"].assets.back().name = name;
    const Transfer done = events.wait_final(start("acme/Rocket", name).id);
    EXPECT_EQ(done.message, "文件名无效") << name;
    // Clears the list so that the next round works with its own asset.
    releases.clear();
    ASSERT_TRUE(download::remove(*context, done.id));
  }
  EXPECT_FALSE(fs::exists(folder / "escape.dmg"));
}

TEST_F(Queue, RemoveAndCancelOfEndedTransfers) {
  serve("acme/Rocket", "tool.dmg", 1000);
  const Transfer done = events.wait_final(start("acme/Rocket", "tool.dmg").id);
  ASSERT_EQ(done.status, "complete");
  // Cancelling a completed transfer succeeds but changes nothing: the row stays "complete" and the
  // two events, "downloading" and "complete", stay the only ones. A pause in the same state is an
  // error.
  ASSERT_TRUE(download::cancel(*context, done.id));
  EXPECT_EQ(row(done.id).status, "complete");
  EXPECT_EQ(events.of(done.id).size(), 2u);
  EXPECT_EQ(download::pause(*context, done.id).error(), "下载任务已结束");
  ASSERT_TRUE(download::remove(*context, done.id));
  EXPECT_EQ(download::remove(*context, done.id).error(), "未找到下载记录");
}

// A broken connection keeps the bytes received, 1200 of 5000 here, unlike a wrong digest, which
// discards them. Removing the record must therefore delete the partial file as well.
TEST_F(Queue, RemovingAFailedTransferDeletesItsPartialFile) {
  const testkit::Served file = serve("acme/Rocket", "tool.dmg", 5000);
  host.route(file.asset.browser_download_url,
             fakes::cut_off(200, file.bytes.substr(0, 1200), 5000));
  const Transfer failed = events.wait_final(start("acme/Rocket", "tool.dmg").id);
  EXPECT_EQ(failed.status, "failed");
  EXPECT_EQ(failed.message, "网络连接中断，请重试");
  EXPECT_EQ(failed.done, 1200u);
  ASSERT_TRUE(fs::exists(partial_of(row(failed.id))));
  ASSERT_TRUE(download::remove(*context, failed.id));
  EXPECT_FALSE(fs::exists(partial_of(failed)));
}

TEST_F(Queue, UnpinnedTransfersCannotBePausedButCanBeCancelled) {
  const testkit::Served file = serve("acme/Rocket", "Tavelo.dmg", 4000);
  host.route(file.asset.browser_download_url, host.silent());
  Result<Transfer> queued = download::enqueue(context, "@tavelo", file.asset);
  ASSERT_TRUE(queued) << queued.error();
  // Attempt 0 marks a transfer that was queued without being pinned. Such a transfer has no pause,
  // while start() gives attempt 1.
  EXPECT_EQ(queued->attempt, 0u);
  EXPECT_EQ(download::pause(*context, queued->id).error(), "此任务不支持暂停");
  // Without an update source the package cannot be fetched.
  const Transfer ended = events.wait_final(queued->id);
  EXPECT_EQ(ended.status, "failed");
  EXPECT_EQ(ended.message, "无法读取 GitHub 正式版");
  EXPECT_TRUE(files_starting(downloads, ".tavelo-").empty());
}

// Every entry point has to report the unusable storage as an error. The ids need not exist,
// because the failure comes before any lookup.
TEST_F(Queue, PoisonedStorageIsReported) {
  serve("acme/Rocket", "tool.dmg", 1000);
  storage->poison();
  for (const Status& status :
       {download::pause(*context, 1), download::cancel(*context, 1), download::remove(*context, 1)})
    EXPECT_EQ(status.error(), "数据暂时不可用");
  EXPECT_EQ(download::start(context, "acme/Rocket", "tool.dmg", false).error(), "数据暂时不可用");
}

}  // namespace

namespace {

// The row can no longer be written, but the window must still learn that the transfer ended. The
// status stays "cancelled", and the message about the failed save takes the place of the usual
// one.
TEST_F(Stalled, FailedFinalWriteIsStillAnnounced) {
  storage->poison();
  ASSERT_TRUE(download::cancel(*context, transfer.id));
  const Transfer ended = events.wait_final(transfer.id);
  EXPECT_EQ(ended.status, "cancelled");
  EXPECT_EQ(ended.message, "记录保存失败，数据暂时不可用");
}

TEST_F(Queue, PartialFileProblemsFailBeforeTheDownloadingMark) {
  const testkit::Served file = serve("acme/Rocket", "tool.dmg", 5000);
  // A first attempt never opens a leftover file under its name.
  const Transfer first = start("acme/Rocket", "tool.dmg");
  const Transfer completed = events.wait_final(first.id);
  ASSERT_EQ(completed.status, "complete");
  ASSERT_TRUE(download::remove(*context, first.id));

  struct Case {
    std::string name;
    std::function<void(const fs::path& partial)> arrange;
    std::string sentence;
    bool resumed = false;  // a later attempt, which opens the file that is there
  };
  // A first attempt has to create its file and fails if one is there. A later attempt opens the
  // existing file but refuses it when it has a second hard link. In the last case an ordinary file
  // stands where the download folder should be.
  const std::vector<Case> cases = {
      {"leftover file", [](const fs::path& partial) { testkit::write_file(partial, "old"); },
       "无法打开临时文件，请检查下载目录"},
      {"second link",
       [&](const fs::path& partial) {
         testkit::write_file(partial, "");
         fs::create_hard_link(partial, folder / "second-name");
       },
       "临时文件链接异常，请取消后重新下载", true},
      {"folder in the way",
       [&](const fs::path&) {
         fs::remove_all(folder / "Downloads");
         testkit::write_file(folder / "Downloads", "a file, not a folder");
       },
       "无法创建下载目录"},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    std::error_code ignored;
    // Puts the folder back to an empty state after the previous case. The error codes are ignored
    // because some of these paths may not exist.
    fs::remove(folder / "Downloads", ignored);
    fs::remove_all(folder / "Downloads", ignored);
    fs::remove(folder / "second-name", ignored);
    fs::create_directories(downloads);
    // The token is made when the row is pinned, so the file is put in place from a pinned row.
    Transfer transfer;
    {
      // The lock is held only for this block, since the worker scheduled below needs the storage
      // to record its result.
      auto guard = storage->lock();
      transfer = *(*guard)->add_transfer("acme/Rocket", "tool.dmg", 5000, file.asset.digest);
      ASSERT_TRUE((*guard)->pin(transfer, "v1", file.asset.digest, false));
    }
    if (one.resumed) {
      // The stored row and the copy in memory must show the same attempt, because the copy is what
      // gets scheduled.
      execute("UPDATE transfer_files SET attempt=2 WHERE id=" + std::to_string(transfer.id));
      transfer.attempt = 2;
    }
    one.arrange(partial_of(transfer));
    // Scheduled directly and not through start(), which would make a new row with another token,
    // and the file arranged above would then not be in its way.
    ASSERT_TRUE(download::schedule(context, transfer, file.asset));
    const Transfer ended = events.wait_final(transfer.id);
    EXPECT_EQ(ended.status, "failed");
    EXPECT_EQ(ended.message, one.sentence);
    // No "downloading" event appears, so the failure came before the transfer was marked as
    // running.
    EXPECT_EQ(events.statuses(transfer.id), std::vector<std::string>{"failed"});
    ASSERT_TRUE(download::remove(*context, transfer.id));
  }
}

TEST_F(Queue, TheCompletionMessageNamesTheDigestThatWasChecked) {
  struct Case {
    std::string repo;
    std::optional<std::string> digest;  // of the served bytes' algorithm, none for no digest
    std::string message;
  };
  const Case cases[] = {
      {"acme/Rocket", "sha512", "SHA-512 校验通过"},
      {"listed/Project", std::nullopt, "GitHub 未提供校验值"},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.message);
    testkit::Served file = serve(one.repo, "tool.dmg", 4000, /*with_digest=*/false);
    // The column only decides whether a digest is set; the SHA-512 value is computed from the
    // served bytes.
    if (one.digest)
      releases[one.repo].assets[0].digest = "sha512:" + testkit::sha512_hex(file.bytes);
    const Transfer done = events.wait_final(start(one.repo, "tool.dmg").id);
    EXPECT_EQ(done.status, "complete");
    EXPECT_EQ(done.message, one.message);
    // The stored digest is SHA-256 in both cases, whichever algorithm the release used and even
    // when it named none.
    EXPECT_EQ(done.digest, sha256_hex(file.bytes));
    EXPECT_EQ(testkit::read_file(fs::path(*stored_path(done.id))), file.bytes);
  }
}

TEST_F(Queue, RedirectsOnTheDownloadPathFollowOnlyToTheCodeHostsFileHosts) {
  const testkit::Served file = serve("acme/Rocket", "tool.dmg", 3000);
  const std::string stored = "https://objects.githubusercontent.com/release-assets/tool.dmg";
  // The first address only redirects, to a file host on the allowed list, and the bytes come from
  // there.
  host.route(file.asset.browser_download_url, fakes::redirect(302, stored));
  host.route(stored, fakes::file(file.bytes));
  const Transfer done = events.wait_final(start("acme/Rocket", "tool.dmg").id);
  EXPECT_EQ(done.status, "complete");
  EXPECT_EQ(testkit::read_file(downloads / "tool.dmg"), file.bytes);
  EXPECT_EQ(host.requests().back().host, "objects.githubusercontent.com");
  ASSERT_TRUE(download::remove(*context, done.id));
  // The published file has to go, or the last check of this test would find it and fail.
  fs::remove(downloads / "tool.dmg");

  // The mirror may not send the transfer to a host outside the list.
  const std::string mirrored = endpoints.download_mirror + file.asset.browser_download_url;
  host.route(mirrored, fakes::redirect(302, "https://elsewhere.example/other/tool.dmg"));
  // The target would serve the file if it were asked, so the count of 0 below shows that the
  // redirect was refused before any request. It lies on the mirror's own host, which does not make
  // it acceptable.
  host.route("https://elsewhere.example/other/tool.dmg", fakes::file(file.bytes));
  const Transfer refused = events.wait_final(start("acme/Rocket", "tool.dmg", true).id);
  EXPECT_EQ(refused.status, "failed");
  EXPECT_EQ(refused.message, "无法连接下载源，请检查网络后重试");
  EXPECT_EQ(requests_for("https://elsewhere.example/other/tool.dmg"), 0u);
  EXPECT_FALSE(fs::exists(downloads / "tool.dmg"));
}

}  // namespace
