/*
 * Feeds prepared HTTP answers to download::transfer_body and checks the outcome, the partial file,
 * the recorded digest and the progress notices. The fixture's run does the steps in order: it lays
 * down the kept bytes, opens the partial file, sends a request to the fake host and hands the open
 * answer to transfer_body. Tests steer it through the route, the asset, and the notify and now
 * members. No worker or database row is involved, so what is left in the file is the work of
 * transfer_body alone.
 */
#include "download/transfer_body.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "download/partial.h"
#include "download_fixture.h"

namespace {

namespace fs = std::filesystem;
using testkit::pattern;
using testkit::sha256_hex;

constexpr std::size_t kSize = 5000;
const std::string kAddress = "https://github.com/acme/Rocket/releases/download/v1/tool.dmg";

// Sends `body` (chunked, no Content-Length) in one piece.
fakes::Handler chunked(int status, std::string body) {
  return [status, body](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_chunked_content_provider("application/octet-stream",
                                          [body](std::size_t offset, httplib::DataSink& sink) {
                                            // The provider can be called again with a larger
                                            // offset, so the body is written at offset 0 alone and
                                            // done ends the answer.
                                            if (offset == 0) sink.write(body.data(), body.size());
                                            sink.done();
                                            return true;
                                          });
  };
}

class TransferBody : public testkit::DownloadTest {
 protected:
  std::string whole = pattern(kSize);
  std::vector<Transfer> announced;
  download::Notify notify = [this](const Transfer& transfer) { announced.push_back(transfer); };
  // This clock stands still, so by default no progress notices come due and announced holds just
  // the notices sent for other reasons.
  std::function<download::Clock::time_point()> now = [] { return download::Clock::time_point(); };

  Asset source(std::optional<std::string> digest) const {
    return Asset{"tool.dmg", kSize, std::move(digest), kAddress};
  }
  Asset sha256_source() const { return source("sha256:" + sha256_hex(whole)); }

  // Runs the body on the fake's answer with `kept` bytes already in the partial file.
  Status run(const Asset& asset, std::size_t kept, Transfer& transfer,
             const std::string& range_header = {}) {
    const fs::path path = folder / "body.part";
    std::error_code ignored;
    // The error is dropped because the first run of a test has no file to remove.
    fs::remove(path, ignored);
    testkit::write_file(path, whole.substr(0, kept));
    Result<download::PartialFile> file = download::open_partial(path, true);
    if (!file) return std::move(file).take_error();
    transfer.size = kSize;
    // Must agree with the bytes just written, since the answer's range is judged against the kept
    // length.
    transfer.done = kept;
    net::Request request;
    request.url = kAddress;
    if (!range_header.empty()) request.headers.push_back({"Range", range_header});
    Result<net::Response> answer = client.send(request);
    if (!answer) return std::move(answer).take_error();
    // Built anew for each run, so a test can replace notify or now between two runs.
    const download::BodyEnvironment environment{notify, now, {}};
    return download::transfer_body(*answer, asset, transfer, *file, environment);
  }

  std::string partial() const { return testkit::read_file(folder / "body.part"); }
};

TEST_F(TransferBody, AnswersAndTheirOutcomes) {
  // The loop covers the prefix too, so "sha256:ab" becomes "shA256:AB"; the digest recorded in the
  // transfer must still be lower-case.
  const std::string upper_digest = [&] {
    std::string digest = "sha256:" + sha256_hex(whole);
    for (char& c : digest)
      if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return digest;
  }();
  struct Case {
    std::string name;
    fakes::Handler handler;
    std::size_t kept;
    std::optional<std::string> digest;
    std::string outcome;      // "ok" or the sentence
    std::size_t file_length;  // bytes in the partial file afterwards
  };
  const std::string sha = "sha256:" + sha256_hex(whole);
  // The expected lengths show when a fault is noticed. A Content-Length of 4999 is refused with 0
  // bytes written, while the same body in chunks is found short at its end and leaves 4999. A
  // refused range leaves the kept 1000 as they were. After a wrong digest all 5000 bytes are still
  // there: transfer_body reports the failure and the removal happens further up.
  const std::vector<Case> cases = {
      {"exact range continues", fakes::file(whole), 1000, sha, "ok", kSize},
      {"open-ended total refused",
       fakes::answer(206, whole.substr(1000), {{"Content-Range", "bytes 1000-4999/*"}}), 1000, sha,
       "下载源返回的续传范围不符，未拼接文件", 1000},
      {"range without digest refused", fakes::file(whole), 1000, std::nullopt,
       "下载源返回的续传范围不符，未拼接文件", 1000},
      {"length that disagrees fails before any write", fakes::answer(200, whole.substr(0, 4999)), 0,
       sha, "下载源返回的文件大小与发行记录不符", 0},
      {"one byte too many", chunked(200, whole + "x"), 0, sha, "下载文件超出预期大小", 0},
      {"one byte short", chunked(200, whole.substr(0, 4999)), 0, sha, "文件不完整，请重新下载",
       4999},
      {"upper-case digest", fakes::answer(200, whole), 0, upper_digest, "ok", kSize},
      {"wrong digest", fakes::answer(200, whole), 0, "sha256:" + std::string(64, '0'),
       "文件校验值与发布记录不一致，已丢弃临时文件", kSize},
      {"no digest", fakes::answer(200, whole), 0, std::nullopt, "ok", kSize},
      {"error status", fakes::answer(404, "missing"), 0, sha, "下载失败（HTTP 404）", 0},
      {"other success status", fakes::answer(203, whole), 0, sha, "下载源没有返回完整文件", 0},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    host.route(kAddress, one.handler);
    Transfer transfer;
    const Status outcome = run(source(one.digest), one.kept, transfer,
                               one.kept ? "bytes=" + std::to_string(one.kept) + "-" : "");
    EXPECT_EQ(outcome ? "ok" : outcome.error(), one.outcome);
    EXPECT_EQ(partial().size(), one.file_length);
    if (outcome) {
      EXPECT_EQ(partial(), whole);
      EXPECT_EQ(transfer.done, kSize);
      EXPECT_EQ(transfer.digest, sha256_hex(whole));
    }
  }
}

TEST_F(TransferBody, WholeAnswerToAResumeStartsOverWithOneEvent) {
  host.route(kAddress, fakes::answer(200, whole));
  Transfer transfer;
  // No Range header is sent although 1000 bytes are kept, so the answer is a 200 with the whole
  // file. Adding it to the kept bytes would give 6000, so the file has to start again from 0.
  ASSERT_TRUE(run(sha256_source(), 1000, transfer));
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0].done, 0u);
  EXPECT_EQ(announced[0].message, "服务器不支持续传，已从头下载");
  EXPECT_EQ(partial(), whole);
}

TEST_F(TransferBody, Sha512DigestStillRecordsTheSha256) {
  host.route(kAddress, fakes::answer(200, whole));
  Transfer transfer;
  ASSERT_TRUE(run(source("sha512:" + testkit::sha512_hex(whole)), 0, transfer));
  EXPECT_EQ(transfer.digest, sha256_hex(whole));
  Transfer wrong;
  // 128 digits is the right length for SHA-512, so the failure comes from the value and not from
  // the form.
  EXPECT_EQ(run(source("sha512:" + std::string(128, 'a')), 0, wrong).error(),
            "文件校验值与发布记录不一致，已丢弃临时文件");
}

TEST_F(TransferBody, ABodyInManyPiecesIsHashedInOrder) {
  const std::string large = pattern(400000);
  host.route(kAddress, host.drip(large, 20000, std::chrono::milliseconds(1)));
  for (const std::string& digest :
       {"sha256:" + sha256_hex(large), "sha512:" + testkit::sha512_hex(large)}) {
    SCOPED_TRACE(digest.substr(0, 7));
    Transfer transfer;
    ASSERT_TRUE(run(Asset{"tool.dmg", large.size(), digest, kAddress}, 0, transfer));
    EXPECT_EQ(transfer.digest, sha256_hex(large));
    EXPECT_EQ(partial(), large);
  }
}

TEST_F(TransferBody, ProgressEventsAreMoreThan160MillisecondsApart) {
  const std::string large = pattern(400000);
  host.route(kAddress, host.drip(large, 20000, std::chrono::milliseconds(1)));
  // Each reading of the clock moves it on by 70 ms.
  download::Clock::time_point clock;
  std::vector<download::Clock::time_point> moments;
  // Counted from one notice, the readings stand at 70, 140 and 210 ms, so 210 is the first past
  // the limit of 160.
  now = [&] { return clock += std::chrono::milliseconds(70); };
  notify = [&](const Transfer&) { moments.push_back(clock); };
  Transfer transfer;
  ASSERT_TRUE(run(Asset{"tool.dmg", large.size(), std::nullopt, kAddress}, 0, transfer));
  // With fewer than two notices the loop below would compare nothing and pass.
  ASSERT_GE(moments.size(), 2u);
  for (std::size_t i = 1; i < moments.size(); ++i)
    EXPECT_GT(moments[i] - moments[i - 1], std::chrono::milliseconds(160));

  // A body that arrives within 160 ms sends none.
  moments.clear();
  now = [] { return download::Clock::time_point(); };
  Transfer quick;
  ASSERT_TRUE(run(Asset{"tool.dmg", large.size(), std::nullopt, kAddress}, 0, quick));
  EXPECT_TRUE(moments.empty());
}

// source_failure is given just the sentence, so rewording a message can change which side it is
// counted on.
TEST(BodyFailures, SourceFailuresAreToldFromLocalOnes) {
  for (const char* message :
       {"下载失败（HTTP 503）", "网络连接中断，请重试", "文件不完整，请重新下载"})
    EXPECT_TRUE(download::source_failure(message)) << message;
  for (const char* message :
       {"无法写入文件，请检查剩余空间", "无法保存下载文件", "无法重置下载文件"})
    EXPECT_FALSE(download::source_failure(message)) << message;
}

}  // namespace
