/*
 * Serves two README commands that share the same `document` call but differ in admission and
 * storage key. `readme` needs a project that the library lists, `public_readme` only a valid
 * repository name.
 */
#include "project/readme_commands.h"

#include <string>
#include <utility>

#include "project/readme_fetch.h"
#include "store/lock.h"
#include "store/names.h"

namespace project {

Result<json::Ordered> readme(const net::Client& client, runtime::Poisonable<Storage>& storage,
                             const Endpoints& endpoints, std::string_view repo) {
  {
    // The lock is released at the end of this block, so it is not held when `document` is called.
    auto held = lock_storage(storage);
    if (!held) return std::move(held).take_error();
    if (auto listed = (*held)->require(repo); !listed) return std::move(listed).take_error();
  }
  auto found = document(client, storage, endpoints, repo, repo);
  if (!found) return std::move(found).take_error();
  return found->to_json();
}

Result<json::Ordered> public_readme(const net::Client& client,
                                    runtime::Poisonable<Storage>& storage,
                                    const Endpoints& endpoints, std::string_view repo) {
  if (auto valid = repository::validate(repo); !valid) return std::move(valid).take_error();
  // The prefix keeps this document apart from the one `readme` stores under the bare name.
  const std::string key = "public:" + std::string(repo);
  auto found = document(client, storage, endpoints, key, repo);
  if (!found) return std::move(found).take_error();
  return found->to_json(key);
}

}  // namespace project
