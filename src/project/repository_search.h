#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "json/strict.h"
#include "net/client.h"
#include "net/endpoints.h"
#include "project/repository_metadata.h"
#include "runtime/result.h"

// One answer of the code host's repository search; every key but `items` is ignored.
struct Page {
  std::vector<Repository> items;

  // Reads the answer text strictly; one item that does not read fails the whole page.
  static Result<Page> from_json(std::string_view text);
};

namespace repository_search {

inline constexpr std::chrono::seconds request_timeout{18};
// The most characters (Unicode scalar values) a trimmed query may hold.
inline constexpr std::size_t max_query = 256;

// The REST API's repository search for the query as the user typed it: trimmed of Unicode
// white space at both ends, 1 to `max_query` characters without control characters
// ("请用 1 到 256 个字符描述搜索关键词" otherwise), sent form-encoded as "q" with "per_page" 8.
Result<std::string> search_url(const Endpoints& endpoints, std::string_view query);

// The work of the command `find_repositories`: the page's items as a JSON array in the code
// host's order, or one message. Touches no library data. Safe from any thread.
Result<json::Ordered> find_repositories(const net::Client& client, const Endpoints& endpoints,
                                        std::string_view query);

}  // namespace repository_search
