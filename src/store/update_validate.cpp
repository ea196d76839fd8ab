/*
 * Checks an update manifest field by field and gives the same error for whichever field fails
 * first.
 */
#include "store/update_manifest.h"
#include "text/rfc3339.h"
#include "text/semver.h"

namespace update {

Status Manifest::validate(std::string_view target_word) const {
  const Error invalid = fail("魔搭更新清单无效，请稍后重新检查");
  const auto parsed = semver::parse(version);
  // Plain releases only: "1.2.0-beta" and "1.2.0+5" are both refused.
  if (!parsed || !parsed->pre.empty() || !parsed->build.empty()) return invalid;
  if (target != target_word) return invalid;
  // The file name is rebuilt from the parsed version and compared whole, so a manifest cannot
  // bring a name of its own.
  const auto expected = manifest_for(parsed->core(), target_word);
  if (!expected || file != *expected) return invalid;
  // Both limits are themselves accepted.
  if (size < smallest_package || size > largest_package) return invalid;
  if (sha256.size() != 64) return invalid;
  for (const char c : sha256)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return invalid;
  if (!text::rfc3339_seconds(published_at)) return invalid;
  if (notes.size() > notes_limit) return invalid;
  return {};
}

}  // namespace update
