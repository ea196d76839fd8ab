/*
 * Reads the project index into a set of names; tags are checked and dropped, and one bad entry
 * refuses the whole text.
 */
#include <algorithm>
#include <string_view>

#include "store/catalog.h"

namespace catalog {

Result<ProjectIndex> parse_project_index(std::string_view text) {
  auto read = json::parse(text);
  if (!read || !read->is_object()) return fail("project index");
  ProjectIndex index;
  for (const auto& [repo, tags] : read->items()) {
    const bool texts =
        tags.is_array() && std::all_of(tags.begin(), tags.end(),
                                       [](const json::Value& tag) { return tag.is_string(); });
    if (!texts) return fail("project index");
    // The end hint is quick when keys arrive in ascending order; another order still gives a
    // correct set.
    index.insert(index.end(), repo);
  }
  return index;
}

}  // namespace catalog
