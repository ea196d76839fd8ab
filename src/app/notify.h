#pragma once

#include <functional>
#include <string>

#include "store/transfer.h"

namespace app {

// The window host's delivery of one "transfer" event, with its JSON payload, to every window
// and listener of the application.
using Emitter = std::function<void(const std::string& payload)>;

// The transfer notifier: sends the event "transfer" with one transfer record in its
// interface form. Delivery is best effort: a record that cannot be written or delivered is
// dropped, and the caller goes on as if it had arrived. Callers hold no lock.
// Safe from any thread, also for calls at the same time.
class Notifier {
 public:
  explicit Notifier(Emitter emit) : emit_(std::move(emit)) {}

  void operator()(const Transfer& transfer) const noexcept;

 private:
  Emitter emit_;
};

}  // namespace app
