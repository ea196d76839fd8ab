#pragma once

#include <string>
#include <string_view>

#include "runtime/result.h"
#include "store/storage.h"
#include "store/translation_keys.h"

// Where translations are filed and the proof that a stored source text is still the one the
// interface was shown. Every operation expects the caller to hold the storage lock.
namespace translation {

// True for "public:" or "public-release:" followed by a name that `repository::validate`
// accepts.
bool is_public(std::string_view key);

// Adds the new translations to those cached for that key and revision (a new text replaces a
// cached one of the same excerpt key) and stores the whole map, replacing a row of another
// revision; "无法在本机保存译文，请重试" when the library refuses the write.
Status merge(Storage& storage, std::string_view key, std::string_view revision, const Map& added);

// The stored README text of the key when its revision is the given one. A key that is not
// public must be a catalog project ("目录中没有该项目"); no row, a failing read or another
// revision: "原文已更新，请重新打开详情后翻译".
Result<std::string> current(Storage& storage, std::string_view key, std::string_view revision);

// `current`, then `merge`; nothing is stored when the text changed.
Status save(Storage& storage, std::string_view key, std::string_view revision, const Map& added);

}  // namespace translation
