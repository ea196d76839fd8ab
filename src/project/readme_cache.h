#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "project/readme_document.h"
#include "runtime/poisonable.h"
#include "runtime/result.h"
#include "store/db/connection.h"
#include "store/storage.h"

// The library's table `readmes`: one document per storage key, fresh for six hours.
namespace project {

// The most characters (Unicode scalar values) a stored document keeps.
inline constexpr std::size_t readme_limit = 64000;

// The stored document of that key with its revision and cached translations, `stale` when it
// was saved more than 21600 s ago; nothing when there is no row, or the database's error text. The
// caller holds the storage lock.
Result<std::optional<ReadmeDocument>> cached(db::Connection& connection, std::string_view key);

// Stores the first `readme_limit` characters of the text under the key with a fresh stamp and
// answers the fresh document, or "数据暂时不可用" / the database's error text. Takes the
// storage lock itself, so the caller must not hold it.
Result<ReadmeDocument> save_document(runtime::Poisonable<Storage>& storage, std::string_view key,
                                     std::string_view text, std::string_view path);

}  // namespace project
