#include "download/notify.h"

#include <exception>
#include <utility>

#include "json/strict.h"

namespace download {

void emit_transfer(const Emit& emit, const Transfer& transfer) noexcept {
  if (!emit) return;
  try {
    emit(json::write(transfer.to_json()));
  } catch (const std::exception&) {
    // Delivery is best effort; the stored row stays the truth.
  }
}

Notify notifier(Emit emit) {
  return [emit = std::move(emit)](const Transfer& transfer) { emit_transfer(emit, transfer); };
}

}  // namespace download
