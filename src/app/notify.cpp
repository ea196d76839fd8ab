#include "app/notify.h"

#include <exception>

#include "json/strict.h"

namespace app {

void Notifier::operator()(const Transfer& transfer) const noexcept {
  if (!emit_) return;
  try {
    emit_(json::write(transfer.to_json()));
  } catch (const std::exception&) {
    // A record that cannot be written or delivered is dropped; the stored row stays the truth.
  }
}

}  // namespace app
