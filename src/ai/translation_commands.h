#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/excerpts.h"
#include "ai/translator.h"
#include "project/release.h"
#include "runtime/poisonable.h"
#include "runtime/result.h"
#include "store/storage.h"
#include "store/translation_keys.h"

// The two translation commands: one batch of excerpts of a shown document, translated, stored
// in the cache and answered. Each holds the translator from start to answer and the storage
// lock only around its steps in the library, never across the network.
namespace translation {

// The release the user confirmed for a repository within the approval window, or its sentence.
using Approved = std::function<Result<Release>(std::string_view repo)>;

struct Commands {
  Translator& translator;
  runtime::Poisonable<Storage>& storage;
  std::string endpoint;  // the translation service's chat-completions address
  Approved approved;
};

// The notes of the catalog project's confirmed release when their revision is the given one;
// the catalog check's, the approval's or "原文已更新，请重新打开详情后翻译" sentence otherwise.
// The caller holds the storage lock; the approval's own lock is taken inside it.
Result<std::string> release_notes(std::string_view repo, Storage& storage, const Approved& approved,
                                  std::string_view revision);

// The translations of the ranges of a stored README document (a catalog README, or a public
// key's README or release notes); the first failing step's sentence otherwise.
Result<Map> translate_readme(const Commands& commands, std::string_view repo,
                             std::string_view revision, const std::vector<Range>& ranges);

// The translations of the ranges of a catalog project's confirmed release notes; the approval
// is checked before and after the translation.
Result<Map> translate_notes(const Commands& commands, std::string_view repo,
                            std::string_view revision, const std::vector<Range>& ranges);

}  // namespace translation
