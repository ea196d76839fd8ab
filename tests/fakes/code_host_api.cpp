/*
 * Imitates a repository search and lets a test script a sequence of answers. repository_search()
 * filters a fixed table by the query of each request, and in_turn() wraps other handlers and picks
 * one by arrival order.
 */
#include "fakes/code_host_api.h"

#include <atomic>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

#include "text/unicode.h"

namespace fakes {

Handler repository_search(std::vector<json::Value> table, int status, httplib::Headers headers) {
  return [table = std::move(table), status, headers = std::move(headers)](
             const httplib::Request& request, httplib::Response& response) {
    response.status = status;
    for (const auto& [name, value] : headers) response.set_header(name, value);
    if (status != 200) return;
    // "repo:Foo/Bar repo:x/y stars:>1" leaves "foo/bar" and "x/y": other words are ignored, and a
    // repository named twice counts once.
    std::set<std::string> asked;
    std::istringstream words(request.get_param_value("q"));
    for (std::string word; words >> word;) {
      if (word.starts_with("repo:")) asked.insert(text::ascii_lower(word.substr(5)));
    }
    json::Value items = json::Value::array();
    for (const json::Value& item : table) {
      if (asked.contains(text::ascii_lower(item.value("full_name", "")))) items.push_back(item);
    }
    const json::Value body{
        {"total_count", items.size()}, {"incomplete_results", false}, {"items", items}};
    response.set_content(json::write(body), "application/json");
  };
}

json::Value search_item(const std::string& full_name, json::Value stars,
                        const std::string& pushed_at) {
  return json::Value{{"full_name", full_name},
                     {"stargazers_count", std::move(stars)},
                     {"pushed_at", pushed_at},
                     {"fork", false}};
}

Handler in_turn(std::vector<Handler> handlers) {
  // Copies of a Handler must share one counter: the fake host copies the handler for each request,
  // and a counter held by value would start at 0 every time.
  auto next = std::make_shared<std::atomic<std::size_t>>(0);
  return [handlers = std::move(handlers), next](const httplib::Request& request,
                                                httplib::Response& response) {
    const std::size_t turn = next->fetch_add(1);
    // Three handlers give turns 0, 1, 2, 2 and so on. The list must not be empty, or size() - 1
    // wraps.
    handlers[std::min(turn, handlers.size() - 1)](request, response);
  };
}

}  // namespace fakes
