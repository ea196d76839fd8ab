#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "store/transfer.h"

namespace download {

// The transfer notifier: tells the interface of one changed transfer. Callers hold no lock
// when they call it; it may be called from any thread, also at the same time.
using Notify = std::function<void(const Transfer&)>;

// The window host's delivery of one application event with its JSON payload.
using Emit = std::function<void(std::string_view event, const std::string& payload)>;

// Sends the event "transfer" with the record in its interface form. A record that cannot be
// written or delivered is dropped: the stored row stays the truth. Safe from any thread.
void emit_transfer(const Emit& emit, const Transfer& transfer) noexcept;

// The notifier that emits through `emit`.
Notify notifier(Emit emit);

}  // namespace download
