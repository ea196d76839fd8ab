#pragma once

#include <string>
#include <vector>

#include "fakes/fake_host.h"
#include "json/strict.h"

// Handlers that answer like the code host's REST API.
namespace fakes {

// The repository search "/search/repositories" over a table of repository objects: answers
// {"total_count": n, "incomplete_results": false, "items": [...]} with the table's objects
// whose "full_name" a `repo:` qualifier of the query "q" names, in any letter case, in table
// order. The status and headers are as given (the body only with status 200).
Handler repository_search(std::vector<json::Value> table, int status = 200,
                          httplib::Headers headers = {});

// One search item as the code host writes it.
json::Value search_item(const std::string& full_name, json::Value stars,
                        const std::string& pushed_at = "2026-12-17T15:49:04Z");

// The nth request gets the nth handler; the last one answers every later request.
Handler in_turn(std::vector<Handler> handlers);

}  // namespace fakes
