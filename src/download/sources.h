#pragma once

#include <optional>
#include <string>

#include "download/context.h"
#include "download/partial_file.h"
#include "project/asset.h"
#include "runtime/stop.h"
#include "store/transfer.h"

namespace download {

// How one attempt ended: stopped by the transfer's stop channel, failed with a sentence, or
// done (the body was written completely and verified).
struct Attempt {
  enum class End { done, failed, stopped };
  End end = End::done;
  std::string message;   // for `failed`
  runtime::Stop stop{};  // for `stopped`

  static Attempt done() { return {}; }
  static Attempt failed(std::string message) { return {End::failed, std::move(message), {}}; }
  static Attempt stopped(runtime::Stop stop) { return {End::stopped, {}, stop}; }
};

// One attempt of a transfer against its stop channel: chooses where the bytes come from, sends
// the request and hands the answer to the body. A stop abandons the attempt where it waits;
// the file keeps what was written. Never writes the library.
Attempt open_source(const runtime::StopReceiver& stop, const Asset& source, Transfer& transfer,
                    PartialFile& file, Context& context);

}  // namespace download
