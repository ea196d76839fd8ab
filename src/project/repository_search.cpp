/*
 * Turns a typed query into a search request and the answer into a JSON array. `find_repositories`
 * runs the steps in order: `search_url` checks the query, the client sends, the status is judged,
 * `release::read_text` collects the body and `Page::from_json` parses it. The first step that
 * fails ends the work, so a refused query sends nothing.
 */
#include "project/repository_search.h"

#include <utility>

#include "project/text_request.h"
#include "text/unicode.h"

namespace {

// Below U+0020, U+007F, and U+0080 to U+009F.
bool control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

Result<Page> Page::from_json(std::string_view text) {
  auto value = json::parse(text);
  if (!value) return std::move(value).take_error();
  if (!value->is_object()) return fail("a search page is not an object");
  const auto items = value->find("items");
  // A missing key and a value of another type fail alike, while an empty list gives an empty page.
  if (items == value->end() || !items->is_array()) return fail("\"items\" is not a list");
  Page page;
  for (const auto& item : *items) {
    auto repository = Repository::from_value(item);
    if (!repository) return std::move(repository).take_error();
    page.items.push_back(std::move(*repository));
  }
  return page;
}

namespace repository_search {

Result<std::string> search_url(const Endpoints& endpoints, std::string_view query) {
  // The command layer hands over decoded JSON text; anything else cannot form an address.
  if (!text::valid_utf8(query)) return fail("无法生成 GitHub 搜索地址");
  const std::string_view trimmed = text::trim(query);
  // The length is counted in scalars, not bytes: 256 characters of three bytes each, 768 bytes in
  // all, still pass.
  const std::u32string scalars = text::decode(trimmed);
  bool acceptable = !scalars.empty() && scalars.size() <= max_query;
  // Runs on the trimmed text, so a line break at the end does no harm while one between two words
  // is refused.
  for (char32_t c : scalars) acceptable = acceptable && !control(c);
  if (!acceptable) return fail("请用 1 到 256 个字符描述搜索关键词");
  return endpoints.github_api + "/search/repositories?q=" + text::form_encode(trimmed) +
         "&per_page=8";
}

Result<json::Ordered> find_repositories(const net::Client& client, const Endpoints& endpoints,
                                        std::string_view query) {
  auto address = search_url(endpoints, query);
  if (!address) return std::move(address).take_error();
  net::Request request;
  request.url = std::move(*address);
  request.timeout = request_timeout;
  Result<net::Response> answer = client.send(std::move(request));
  if (!answer) return fail("无法连接 GitHub，请检查网络后重试");
  switch (const int status = answer->status()) {
    case 200:
      break;
    case 403:
    case 429:
      return fail("GitHub 搜索受限，请稍后重试");
    case 422:
      return fail("GitHub 无法识别搜索条件，请简化关键词");
    default:
      return fail("GitHub 搜索暂不可用（HTTP " + std::to_string(status) + "）");
  }
  auto text = release::read_text(*answer);
  // This message is already worded for the user and passes unchanged, whereas the parser's English
  // description below is replaced.
  if (!text) return std::move(text).take_error();
  auto page = Page::from_json(*text);
  if (!page) return fail("无法解析 GitHub 搜索结果");
  json::Ordered items = json::Ordered::array();
  for (const Repository& item : page->items) items.push_back(item.to_json());
  return items;
}

}  // namespace repository_search
