#pragma once

#include <functional>
#include <string>

#include "store/transfer.h"

namespace download {

// The transfer notifier: tells the interface of one changed transfer. Callers hold no lock
// when they call it; it may be called from any thread, also at the same time.
using Notify = std::function<void(const Transfer&)>;

// The window host's delivery of the JSON payload of one "transfer" event to every window and
// listener of the application. Safe from any thread.
using Emit = std::function<void(const std::string& payload)>;

// Sends the record in its interface form as the payload of the event "transfer". A record
// that cannot be written or delivered is dropped: the stored row stays the truth, and the
// caller goes on as if it had arrived. Safe from any thread.
void emit_transfer(const Emit& emit, const Transfer& transfer) noexcept;

// The notifier that emits through `emit`; none delivers nothing.
Notify notifier(Emit emit);

}  // namespace download
