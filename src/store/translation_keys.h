#pragma once

#include <map>
#include <string>
#include <string_view>

#include "store/db/connection.h"

namespace translation {

// Excerpt key ("start:end" in UTF-16 code units) to translated text, in byte order of the keys.
using Map = std::map<std::string, std::string>;

// The model whose translations a revision key stands for.
inline constexpr std::string_view model = "Index-Translate-35B-A3B";

// 64 lower-case hexadecimal digits: SHA-256 of "v1", NUL, the model, NUL, the document key, NUL
// and the text as given. The document key is a README's path, or "release:" and a tag.
std::string revision(std::string_view text, std::string_view document_key);

// The key under which a repository's release-notes translations are stored: "release:" and
// the name exactly as given.
std::string notes_key(std::string_view repo);

// The stored translations of that key made for exactly that revision. A missing row, another
// revision, a failing statement or a stored text that is not a JSON object of texts all give
// the empty map. The caller holds the storage lock.
Map cached(db::Connection& connection, std::string_view key, std::string_view revision);

}  // namespace translation
