#pragma once

#include <string>
#include <string_view>

#include "json/strict.h"
#include "store/translation_keys.h"

// A README or release-notes document as the interface receives it.
struct ReadmeDocument {
  std::string text;        // at most `project::readme_limit` characters
  std::string path;        // the file's path inside the repository
  bool stale = false;      // served from a row saved more than six hours ago
  bool truncated = false;  // the fetched text was longer and was cut
  std::string revision;    // `translation::revision` of text and path
  translation::Map translations;

  // "text", "path", "stale", "truncated", "revision", "translations", in this order.
  json::Ordered to_json() const;
  // The same, after "translationKey" with the storage key.
  json::Ordered to_json(std::string_view key) const;
};
