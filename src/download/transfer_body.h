#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "download/context.h"
#include "download/notify.h"
#include "download/partial_file.h"
#include "net/client.h"
#include "project/asset.h"
#include "runtime/result.h"
#include "store/transfer.h"

namespace download {

// What the body needs besides the answer and the file.
struct BodyEnvironment {
  const Notify& notify;
  const std::function<Clock::time_point()>& now;
  std::stop_token stop;  // a requested stop abandons the body between two steps
};

// Streams one answer into the partial file: continues the kept bytes after re-hashing them
// when the answer is the exact requested range, starts over when the source ignored the range,
// hashes every byte, sends a progress event at most every 160 ms and finally proves the file
// complete and equal to the published digest. On success the record's `done` is the size and
// its `digest` the file's SHA-256. Never writes the library and never deletes the file.
Status transfer_body(net::Response& answer, const Asset& source, Transfer& transfer,
                     PartialFile& file, const BodyEnvironment& environment);

// Accepts the byte count and computed digests against the source record.
Status verify(const Asset& source, std::uint64_t bytes, std::string_view sha256,
              const std::optional<std::string>& sha512);

// True for a body failure caused by the source rather than by this machine.
bool source_failure(std::string_view message);

}  // namespace download
