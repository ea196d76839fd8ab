/*
 * Reads one stored transfer for callers that do not already hold the storage lock.
 */
#include "download/context.h"

#include "store/lock.h"

namespace download {

Result<Transfer> read_transfer(Context& context, std::int64_t id) {
  auto storage = lock_storage(context.storage);
  if (!storage) return std::move(storage).take_error();
  return (*storage)->transfer(id);
}

}  // namespace download
