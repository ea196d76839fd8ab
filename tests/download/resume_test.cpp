/*
 * Drives download::resume_download from a broken-off transfer to its end and checks the row, the
 * announced events, the requests sent and the files on disk. A test usually calls serve for a file
 * on the fake host, interrupted for a row with a partial file, and restart to repair the row and
 * recount the saved bytes, then resumes. The resume call returns the new attempt or a refusal,
 * while the download itself goes on in a worker, so outcomes are read after waiting on events.
 */
#include "download/resume.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "download/lifecycle.h"
#include "download/partial.h"
#include "download/recover.h"
#include "download_fixture.h"

namespace {

namespace fs = std::filesystem;
using testkit::sha256_hex;

// Builds the state a dead run leaves behind: interrupted writes it and restart plays the next
// program start. They are separate so that a test can spoil the file or the row in between.
class Resume : public testkit::DownloadTest {
 protected:
  // A pinned transfer left "downloading" by a run that ended, with `kept` bytes on disk.
  Transfer interrupted(const testkit::Served& file, std::size_t kept) {
    Transfer transfer;
    {
      auto guard = storage->lock();
      Result<Transfer> added = (*guard)->add_transfer("acme/Rocket", file.asset.name,
                                                      file.asset.size, file.asset.digest);
      if (!added) throw std::runtime_error(added.error());
      transfer = *added;
      if (!(*guard)->pin(transfer, "v1", file.asset.digest, false)) throw std::runtime_error("pin");
    }
    // The row is set by plain SQL because no worker is running; the returned copy is not
    // refreshed, so tests read the status through row().
    execute("UPDATE transfers SET status='downloading' WHERE id=" + std::to_string(transfer.id));
    // The kept bytes are a true prefix of the file, so the bytes from offset `kept` onwards
    // complete it; with 0 the file exists but is empty.
    testkit::write_file(partial_of(transfer), file.bytes.substr(0, kept));
    return transfer;
  }

  // A new start: the library repairs the rows, then the saved sizes are read again.
  void restart() {
    open_library();
    auto guard = storage->lock();
    ASSERT_TRUE(download::recover(**guard, *queue));
  }
};

TEST_F(Resume, PinnedTransferResumesAfterRestartFromTheSavedBytes) {
  const testkit::Served file = serve("acme/Rocket", "tool.dmg", 5000);
  const Transfer transfer = interrupted(file, 1000);
  restart();
  const Transfer repaired = row(transfer.id);
  EXPECT_EQ(repaired.status, "paused");
  EXPECT_EQ(repaired.message, "上次下载已中断");
  EXPECT_EQ(repaired.done, 1000u);

  Result<Transfer> resumed = download::resume_download(context, transfer.id, std::nullopt);
  ASSERT_TRUE(resumed) << resumed.error();
  // The added transfer counts as attempt 1, so the first resume is attempt 2.
  EXPECT_EQ(resumed->attempt, 2u);
  EXPECT_EQ(resumed->done, 1000u);
  EXPECT_EQ(events.wait_for(transfer.id, "downloading").done, 1000u);
  const Transfer done = events.wait_final(transfer.id);
  EXPECT_EQ(done.status, "complete");
  EXPECT_EQ(testkit::read_file(downloads / "tool.dmg"), file.bytes);
  // The open range asks for offsets 1000 to 4999, the 4000 bytes still lacking.
  EXPECT_EQ(host.requests().back().header("Range"), "bytes=1000-");
}

// A worker that fails by exception leaves its transfer as the next start would find it after
// a crash, with the kept bytes counted, and announces it; the program goes on.
TEST_F(Resume, AWorkerEndedByAnExceptionLeavesTheTransferInterrupted) {
  const testkit::Served file = serve("acme/Rocket", "tool.dmg", 5000);
  const Transfer transfer = interrupted(file, 1000);
  restart();
  // Copies of the callback share this flag, and it is atomic because the worker runs on its own
  // thread. exchange returns the old value, so the first "downloading" notice throws, while the
  // later "paused" notice and the second resume pass through to events.
  auto thrown = std::make_shared<std::atomic<bool>>(false);
  context->notify = [this, thrown](const Transfer& announced) {
    if (announced.status == "downloading" && !thrown->exchange(true)) throw std::bad_alloc();
    events.add(announced);
  };
  ASSERT_TRUE(download::resume_download(context, transfer.id, std::nullopt));
  const Transfer ended = events.wait_final(transfer.id);
  EXPECT_EQ(ended.status, "paused");
  EXPECT_EQ(ended.message, "上次下载已中断");
  EXPECT_EQ(ended.done, 1000u);
  const Transfer stored = row(transfer.id);
  EXPECT_EQ(stored.status, "paused");
  EXPECT_EQ(stored.message, "上次下载已中断");
  EXPECT_EQ(stored.done, 1000u);
  EXPECT_EQ(testkit::read_file(partial_of(transfer)), file.bytes.substr(0, 1000));
  EXPECT_FALSE(storage->poisoned());

  // The same transfer resumes from its kept bytes.
  ASSERT_TRUE(download::resume_download(context, transfer.id, std::nullopt));
  // Waits for "complete" by name, because the "paused" event of the failed run is already recorded
  // and counts as final too.
  EXPECT_EQ(events.wait_for(transfer.id, "complete").done, 5000u);
  EXPECT_EQ(testkit::read_file(downloads / "tool.dmg"), file.bytes);
  EXPECT_EQ(host.requests().back().header("Range"), "bytes=1000-");
}

TEST_F(Resume, SavedBytesNeedADigestAndARegularFile) {
  const testkit::Served file = serve("acme/Rocket", "tool.dmg", 5000);
  const Transfer transfer = interrupted(file, 1000);
  Transfer without_digest = transfer;
  // The same 1000 bytes on disk count as 0 once there is no digest to check the finished file
  // against.
  without_digest.expected.reset();
  EXPECT_EQ(download::saved_bytes(*queue, transfer), 1000u);
  EXPECT_EQ(download::saved_bytes(*queue, without_digest), 0u);

  fs::rename(partial_of(transfer), folder / "elsewhere.part");
  // The link leads to the same 1000 good bytes, so the 0 that follows can come from the file type
  // alone.
  fs::create_symlink(folder / "elsewhere.part", partial_of(transfer));
  EXPECT_EQ(download::saved_bytes(*queue, transfer), 0u);
  restart();
  EXPECT_EQ(row(transfer.id).done, 0u);

  // A resumed attempt refuses to write through the link.
  ASSERT_TRUE(download::resume_download(context, transfer.id, std::nullopt));
  const Transfer ended = events.wait_final(transfer.id);
  EXPECT_EQ(ended.status, "failed");
  EXPECT_EQ(ended.message, "临时文件类型异常");
  EXPECT_EQ(testkit::read_file(folder / "elsewhere.part"), file.bytes.substr(0, 1000));
}

TEST_F(Resume, RangeNotSatisfiableAsksOnceMoreWithoutRange) {
  const testkit::Served file = serve("acme/Rocket", "tool.dmg", 5000);
  interrupted(file, 1000);
  restart();
  std::vector<std::string> ranges;
  host.route(file.asset.browser_download_url,
             [&, whole = file.bytes](const httplib::Request& request, httplib::Response& response) {
               // get_header_value gives an empty string for a missing header, so a request without
               // a range is recorded as "".
               ranges.push_back(request.get_header_value("Range"));
               if (request.has_header("Range")) {
                 response.status = 416;
                 return;
               }
               response.status = 200;
               response.set_content(whole, "application/octet-stream");
             });
  const Transfer resumed = *download::resume_download(context, 1, std::nullopt);
  const Transfer done = events.wait_final(resumed.id);
  EXPECT_EQ(done.status, "complete");
  // Exactly two requests: the 416 to the range leads to one plain request, whose 200 answer
  // replaces the kept 1000 bytes instead of being added to them.
  EXPECT_EQ(ranges, (std::vector<std::string>{"bytes=1000-", ""}));
  EXPECT_EQ(events.of(resumed.id)[1].message, "服务器不支持续传，已从头下载");
  EXPECT_EQ(testkit::read_file(downloads / "tool.dmg"), file.bytes);
}

TEST_F(Resume, RefusalsLeaveTheRowAsItWas) {
  const testkit::Served file = serve("acme/Rocket", "tool.dmg", 5000);
  const Transfer transfer = interrupted(file, 1000);
  restart();
  struct Case {
    std::string name;
    std::function<void()> arrange;
    std::optional<download::Source> source;
    std::string sentence;
  };
  const Release confirmed = releases["acme/Rocket"];
  const std::vector<Case> cases = {
      {"another tag, paused", [&] { releases["acme/Rocket"].tag = "v2"; }, std::nullopt,
       "版本、文件或校验值已变化，请取消暂停的任务后到详情页重新选择"},
      {"another size, failed",
       [&] {
         releases["acme/Rocket"].assets[0].size = 5001;
         execute("UPDATE transfers SET status='failed'");
       },
       std::nullopt, "版本、文件或校验值已变化，请到详情页重新选择"},
      {"mirror without digest",
       [&] {
         releases["acme/Rocket"].assets[0].digest.reset();
         // The digest goes from both the release and the row, so the two still agree and the
         // refusal comes from the mirror's need for a digest, not from a changed file.
         execute("UPDATE transfer_files SET expected=NULL");
       },
       download::Source::mirror, "缺少有效的校验值，无法使用镜像"},
      {"not confirmed", [&] { releases.clear(); }, std::nullopt,
       "请重新打开软件详情，确认最新版本后再试"},
      {"complete", [&] { execute("UPDATE transfers SET status='complete'"); }, std::nullopt,
       "此任务无法继续，请重新选择文件"},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    // The cases share one row and one release, so both are put back before arrange runs; otherwise
    // the tag "v2" of the first case would decide the later ones.
    releases["acme/Rocket"] = confirmed;
    execute("UPDATE transfers SET status='paused'; UPDATE transfer_files SET expected='" +
            *file.asset.digest + "'");
    one.arrange();
    // Read after arrange, so the comparison shows what the refused resume did and not what the
    // case itself set up.
    const Transfer before = row(transfer.id);
    Result<Transfer> resumed = download::resume_download(context, transfer.id, one.source);
    ASSERT_FALSE(resumed);
    EXPECT_EQ(resumed.error(), one.sentence);
    const Transfer after = row(transfer.id);
    EXPECT_EQ(after.status, before.status);
    EXPECT_EQ(after.attempt, before.attempt);
  }
  EXPECT_TRUE(events.of(transfer.id).empty());
}

TEST_F(Resume, SourceChoiceIsKeptOrSwitched) {
  const testkit::Served file = serve("acme/Rocket", "tool.dmg", 5000);
  host.route(endpoints.download_mirror + file.asset.browser_download_url, fakes::file(file.bytes));
  const Transfer transfer = interrupted(file, 0);
  execute("UPDATE transfer_files SET mirror=1");
  restart();
  Result<Transfer> kept = download::resume_download(context, transfer.id, std::nullopt);
  ASSERT_TRUE(kept) << kept.error();
  EXPECT_TRUE(kept->mirror);
  EXPECT_EQ(events.wait_final(transfer.id).status, "complete");
  EXPECT_EQ(host.requests().back().host, "elsewhere.example");

  // A complete transfer cannot be resumed, so the row is marked failed to allow another attempt
  // from the other source.
  execute("UPDATE transfers SET status='failed'");
  Result<Transfer> switched =
      download::resume_download(context, transfer.id, download::Source::github);
  ASSERT_TRUE(switched) << switched.error();
  EXPECT_FALSE(switched->mirror);
  // Added as attempt 1, resumed from the mirror as 2 and from the original source as 3.
  EXPECT_EQ(switched->attempt, 3u);
  EXPECT_EQ(events.wait_for(transfer.id, "complete").id, transfer.id);
}

// Kept bytes that no longer match the file make the completed file's digest differ: the
// transfer fails and nothing is published.
TEST_F(Resume, CorruptedKeptBytesBeforeAPartialAnswerFailTheDigest) {
  const testkit::Served file = serve("acme/Rocket", "tool.dmg", 5000);
  const Transfer transfer = interrupted(file, 1000);
  std::string corrupted = file.bytes.substr(0, 1000);
  // XOR with a nonzero value always changes the byte, while the length stays 1000. The restart
  // therefore still counts 1000 saved bytes, the request starts after the damage, and just the
  // digest of the whole file can reveal it.
  corrupted[500] = static_cast<char>(corrupted[500] ^ 0x5A);
  testkit::write_file(partial_of(transfer), corrupted);
  restart();
  ASSERT_EQ(row(transfer.id).done, 1000u);
  ASSERT_TRUE(download::resume_download(context, transfer.id, std::nullopt));
  const Transfer ended = events.wait_final(transfer.id);
  EXPECT_EQ(host.requests().back().header("Range"), "bytes=1000-");
  EXPECT_EQ(ended.status, "failed");
  EXPECT_EQ(ended.message, "文件校验值与发布记录不一致，已丢弃临时文件");
  // The count falls to 0 together with the removed file, so the row claims no bytes that are gone
  // from disk.
  EXPECT_EQ(ended.done, 0u);
  EXPECT_FALSE(fs::exists(partial_of(transfer)));
  EXPECT_FALSE(fs::exists(downloads / "tool.dmg"));
}

// Only a token of 32 hexadecimal digits names a partial file; any other stored token names
// none, so nothing outside the folder's own partial files is read or deleted.
TEST_F(Resume, OnlyA32DigitHexadecimalTokenNamesAPartialFile) {
  const testkit::Served file = serve("acme/Rocket", "tool.dmg", 5000);
  Transfer transfer = interrupted(file, 1000);
  const std::string good = transfer.token;
  // This is the very name the token "..-x" would give, so a discard that accepted that token would
  // delete it and the check after the loop would fail.
  testkit::write_file(downloads / ".tavelo-..-x.part", "kept");
  // Both length and characters count: 31 and 33 digits fail, and so do 32 characters with a "g" or
  // a slash. "../" plus 29 digits is also 32 long, so a length check alone would let it climb out
  // of the folder. Upper-case digits pass.
  const struct {
    std::string token;
    bool names_a_file;
  } cases[] = {
      {good, true},
      {std::string(32, 'A'), true},
      {"", false},
      {good.substr(0, 31), false},
      {good + "0", false},
      {std::string(32, 'g'), false},
      {"..-x", false},
      {"../" + good.substr(0, 29), false},
      {good.substr(0, 31) + "/", false},
  };
  for (const auto& one : cases) {
    transfer.token = one.token;
    const Result<fs::path> path = download::partial_path(*queue, transfer);
    EXPECT_EQ(path.ok(), one.names_a_file) << one.token;
    if (path.ok()) {
      EXPECT_EQ(*path, downloads / (".tavelo-" + one.token + ".part"));
    } else {
      EXPECT_EQ(path.error(), "缺少续传记录，请重新选择文件");
      EXPECT_EQ(download::saved_bytes(*queue, transfer), 0u) << one.token;
      download::discard_partial(*queue, transfer);
    }
  }
  EXPECT_EQ(testkit::read_file(downloads / ".tavelo-..-x.part"), "kept");

  // A stored token of another form fails the resume before any byte moves.
  execute("UPDATE transfer_files SET token='../" + good.substr(0, 29) +
          "' WHERE id=" + std::to_string(transfer.id));
  restart();
  EXPECT_EQ(row(transfer.id).done, 0u);
  // An unchanged request count after the failure shows that the token is checked before the host
  // is asked for anything.
  const std::size_t sent = host.requests().size();
  ASSERT_TRUE(download::resume_download(context, transfer.id, std::nullopt));
  const Transfer ended = events.wait_final(transfer.id);
  EXPECT_EQ(ended.status, "failed");
  EXPECT_EQ(ended.message, "缺少续传记录，请重新选择文件");
  EXPECT_EQ(host.requests().size(), sent);
  // The loop left its last bad token in transfer, so the good one is put back to find the partial
  // file, which must be untouched.
  Transfer kept = transfer;
  kept.token = good;
  EXPECT_EQ(testkit::read_file(partial_of(kept)), file.bytes.substr(0, 1000));
}

}  // namespace
