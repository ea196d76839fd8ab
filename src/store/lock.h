#pragma once

#include <utility>

#include "runtime/poisonable.h"
#include "runtime/result.h"

// The one way to lock a mutex of the shared state: the held guard, or "数据暂时不可用" when an
// earlier holder failed and left the mutex poisoned, which it stays for the rest of the run.
// Safe from any thread.
template <class T>
Result<typename runtime::Poisonable<T>::Guard> lock_storage(runtime::Poisonable<T>& mutex) {
  auto guard = mutex.lock();
  if (!guard) return fail("数据暂时不可用");
  return std::move(*guard);
}
