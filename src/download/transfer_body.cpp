/*
 * Writes one HTTP answer into the partial file and proves the result. Status, length and range are
 * checked first, so an answer refused by them leaves the file's content untouched. The loop then
 * writes each piece and shares it with the hashing lanes; at the end the lanes are drained, the
 * file synced and the digest verified. `transfer.done` runs through it all as the count of bytes
 * in the file.
 */
#include "download/transfer_body.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "download/hasher.h"
#include "runtime/lane.h"
#include "text/unicode.h"

namespace download {
namespace {

constexpr std::size_t rehash_block = 131072;
constexpr auto progress_gap = std::chrono::milliseconds(160);
constexpr std::size_t hashing_room = 4;                       // pieces waiting for the hashers
// 64 shifted left by 20 bits is 67108864 bytes.
constexpr std::uint64_t sync_step = std::uint64_t{64} << 20;  // bytes between two early syncs

std::optional<std::uint64_t> decimal(std::string_view text) {
  std::uint64_t value = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // `from_chars` stops at the first character that is no digit, so "12x" would pass as 12 without
  // the end test. Empty and overflowing texts give none too.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool wants_sha512(const Asset& source) {
  return source.digest && source.digest->size() >= 7 && source.digest->starts_with("sha512:");
}

// Feeds the `done` bytes already in the file to the hashers; the position then stands at `done`.
Status rehash(PartialFile& file, std::uint64_t done, Hasher& sha256, std::optional<Hasher>& sha512,
              const std::stop_token& stop) {
  // Hasher state is not kept between attempts; without this pass the digest would cover only the
  // newly received tail.
  if (!file.rewind()) return fail("无法读取临时文件");
  std::vector<char> buffer(rehash_block, '\0');
  std::uint64_t left = done;
  while (left > 0) {
    if (stop.stop_requested()) return fail("网络连接中断，请重试");
    // The last block is shorter: 300000 bytes are read as 131072, 131072 and 37856.
    const auto block = static_cast<std::size_t>(std::min<std::uint64_t>(left, rehash_block));
    if (!file.read_exact(buffer.data(), block)) return fail("无法读取已下载部分");
    const std::string_view bytes(buffer.data(), block);
    sha256.update(bytes);
    if (sha512) sha512->update(bytes);
    left -= block;
  }
  return {};
}

}  // namespace

Status transfer_body(net::Response& answer, const Asset& source, Transfer& transfer,
                     PartialFile& file, const BodyEnvironment& environment) {
  const int status = answer.status();
  if (status < 200 || status > 299) return fail("下载失败（HTTP " + std::to_string(status) + "）");

  // A partial answer carries only the rest: size 1000 with 400 saved leaves 600. The `min` keeps
  // the unsigned subtraction from wrapping when more is saved than the size.
  const std::uint64_t expected_length =
      status == 206 ? source.size - std::min(source.size, transfer.done) : source.size;
  if (const auto length = answer.header("Content-Length")) {
    // An unreadable length becomes none, which equals no number and is refused; a missing header
    // is accepted.
    if (decimal(*length) != expected_length) return fail("下载源返回的文件大小与发行记录不符");
  }

  Hasher sha256 = Hasher::sha256();
  std::optional<Hasher> sha512;
  if (wants_sha512(source)) sha512.emplace(Hasher::sha512());

  if (status == 206) {
    // With 400 of 1000 bytes saved this is "bytes 400-999/1000", and the header must match it
    // exactly.
    const std::string range = "bytes " + std::to_string(transfer.done) + "-" +
                              std::to_string(source.size - 1) + "/" + std::to_string(source.size);
    const auto given = answer.header("Content-Range");
    if (transfer.done == 0 || !source.digest || !given || *given != range)
      return fail("下载源返回的续传范围不符，未拼接文件");
    if (Status kept = rehash(file, transfer.done, sha256, sha512, environment.stop); !kept)
      return kept;
  } else if (status == 200) {
    // The body starts at byte 0 here, so the saved bytes must go before the first write. The reset
    // count is announced at once, so that the progress shown falls back too.
    if (transfer.done != 0) {
      if (!file.rewind() || !file.truncate_to_zero()) return fail("无法重置下载文件");
      transfer.done = 0;
      transfer.message = "服务器不支持续传，已从头下载";
      environment.notify(transfer);
    }
  } else {
    return fail("下载源没有返回完整文件");
  }

  // Each hasher works on a lane of its own beside the network, so that a SHA-512 transfer is
  // bound by the slower of the two digests rather than their sum, and the written part of the
  // file is made durable as it grows, so that the closing sync finds little left to do. Every
  // lane ends before the hashers and the file are used again.
  bool early_syncs_held = true;
  // Locals are destroyed in reverse order, so on an early return the lanes go before the hashers
  // and the flag their jobs refer to. Keep these declarations below them.
  runtime::Lane hashing(hashing_room);
  std::optional<runtime::Lane> hashing_sha512;
  if (sha512) hashing_sha512.emplace(hashing_room);
  runtime::Lane syncing(1);
  std::uint64_t unsynced = 0;
  Clock::time_point last_event = environment.now();
  for (;;) {
    if (environment.stop.stop_requested()) return fail("网络连接中断，请重试");
    Result<std::string> piece = answer.read();
    if (!piece) return fail("网络连接中断，请重试");
    if (piece->empty()) break;
    // Tested before the write, so the file does not outgrow the release: at 900 of 1000 bytes, a
    // piece of 101 is refused whole.
    if (transfer.done + piece->size() > source.size) return fail("下载文件超出预期大小");
    if (!file.write(*piece)) return fail("无法写入文件，请检查剩余空间");
    transfer.done += piece->size();
    unsynced += piece->size();
    // Shared because the hashing jobs finish with the bytes at different times. This empties
    // `piece`, so the write and both counts must come first.
    auto bytes = std::make_shared<const std::string>(std::move(*piece));
    hashing.post([&sha256, bytes] { sha256.update(*bytes); });
    if (hashing_sha512) hashing_sha512->post([&sha512, bytes] { sha512->update(*bytes); });
    // A failed early sync is remembered: the system may not report it a second time.
    if (unsynced >= sync_step &&
        syncing.try_post([&] { early_syncs_held = file.sync() && early_syncs_held; }))
      unsynced = 0;
    const Clock::time_point now = environment.now();
    if (now - last_event > progress_gap) {
      environment.notify(transfer);
      last_event = now;
    }
  }

  // Draining comes before `hex`, or queued pieces would be missing from the digests, and before
  // the flag is read, which the sync lane writes.
  hashing.drain();
  if (hashing_sha512) hashing_sha512->drain();
  syncing.drain();
  // The closing sync is still needed for the bytes written after the last early one.
  if (!file.sync() || !early_syncs_held) return fail("无法保存下载文件");
  const auto facts = file.facts();
  if (!facts) return fail("无法检查下载文件");
  // Compares the count with the length the system reports, which also reveals a change made from
  // outside.
  if (facts->length != transfer.done) return fail("本地文件大小异常，请重新下载");
  const std::string sha256_hex = sha256.hex();
  std::optional<std::string> sha512_hex;
  if (sha512) sha512_hex = sha512->hex();
  if (Status verified = verify(source, transfer.done, sha256_hex, sha512_hex); !verified)
    return verified;
  // Set only after verification, and always the SHA-256, even when the published digest is a
  // SHA-512.
  transfer.digest = sha256_hex;
  return {};
}

Status verify(const Asset& source, std::uint64_t bytes, std::string_view sha256,
              const std::optional<std::string>& sha512) {
  if (bytes != source.size) return fail("文件不完整，请重新下载");
  // Without a published digest the size is the only proof.
  if (!source.digest) return {};
  // A SHA-512 is present only for a digest with that prefix; one of another kind is compared with
  // the SHA-256 text and fails.
  const std::string computed = sha512 ? "sha512:" + *sha512 : "sha256:" + std::string(sha256);
  if (computed.size() != source.digest->size() || !text::ascii_iequal(computed, *source.digest))
    return fail("文件校验值与发布记录不一致，已丢弃临时文件");
  return {};
}

// Recognises failures by their exact sentence, so a text changed in a `fail` call above must be
// changed here as well. HTTP failures go by prefix because the status number varies. Local faults,
// such as a failed write, answer false.
bool source_failure(std::string_view message) {
  static constexpr std::array<std::string_view, 7> fixed = {
      "下载源返回的文件大小与发行记录不符",
      "下载源返回的续传范围不符，未拼接文件",
      "下载源没有返回完整文件",
      "网络连接中断，请重试",
      "下载文件超出预期大小",
      "文件不完整，请重新下载",
      "文件校验值与发布记录不一致，已丢弃临时文件"};
  if (message.starts_with("下载失败（HTTP ")) return true;
  return std::find(fixed.begin(), fixed.end(), message) != fixed.end();
}

}  // namespace download
