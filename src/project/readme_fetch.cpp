/*
 * Answers a README from its stored row while that row is fresh, and otherwise downloads the text
 * and saves it. The storage lock is taken for the look-up and let go before the first request. A
 * stale row stays in hand during the download as the answer to fall back on. What `fetch` returns
 * is always a text with its path, and the two are saved together.
 */
#include "project/readme_fetch.h"

#include <optional>
#include <string>
#include <utility>

#include "project/readme_cache.h"
#include "project/readme_link.h"
#include "project/text_request.h"
#include "store/lock.h"
#include "text/unicode.h"

namespace project {
namespace {

constexpr const char* no_connection = "暂时无法连接 GitHub";

bool blank(std::string_view text) {
  return text::trim(text).empty();
}

// The stored row of the key, or nothing.
Result<std::optional<ReadmeDocument>> stored(runtime::Poisonable<Storage>& storage,
                                             std::string_view key) {
  // The guard ends with this function, so the caller goes on to the network without the lock.
  auto held = lock_storage(storage);
  if (!held) return std::move(held).take_error();
  return cached((*held)->connection, key);
}

Result<net::Response> get(const net::Client& client, std::string address, net::Headers headers) {
  net::Request request;
  request.url = std::move(address);
  request.headers = std::move(headers);
  request.timeout = readme_timeout;
  return client.send(std::move(request));
}

struct Fetched {
  std::string text;
  std::string path;
};

// The README text and its path: the raw file, else the REST API's README, then the Chinese
// README it links to when that one reads and is not blank.
Result<Fetched> fetch(const net::Client& client, const Endpoints& endpoints,
                      std::string_view repo) {
  const std::string base = endpoints.github_raw + "/" + std::string(repo) + "/HEAD";
  Fetched fetched{{}, "README.md"};

  Result<net::Response> answer = get(client, base + "/" + fetched.path, {});
  if (!answer) return fail(no_connection);
  // Only a 404 leads to the REST API. A 500 from the raw-file host, for example, goes straight to
  // the range check below and fails there.
  if (answer->status() == 404) {
    // The second answer replaces the first, so the status check and the reading below serve both
    // routes.
    answer = get(client, endpoints.github_api + "/repos/" + std::string(repo) + "/readme",
                 {{"Accept", "application/vnd.github.raw+json"}});
    if (!answer) return fail(no_connection);
    if (answer->status() == 404) return fail("未找到可公开阅读的 README");
  }
  if (const int status = answer->status(); status < 200 || status > 299) {
    return fail("暂时无法读取项目说明（HTTP " + std::to_string(status) + "）");
  }
  auto text = release::read_text(*answer);
  if (!text) return std::move(text).take_error();
  fetched.text = std::move(*text);

  // The Chinese README is a bonus: when it cannot be read or holds only white space, the text
  // already fetched is kept and no error is raised. Text and path change together, so the path
  // names the file that the text came from.
  if (auto link = chinese_link(fetched.text)) {
    auto chinese = release::fetch_text(client, base + "/" + *link);
    if (chinese && !blank(*chinese)) {
      fetched.text = std::move(*chinese);
      fetched.path = std::move(*link);
    }
  }
  if (blank(fetched.text)) return fail("项目说明为空");
  return fetched;
}

}  // namespace

Result<ReadmeDocument> document(const net::Client& client, runtime::Poisonable<Storage>& storage,
                                const Endpoints& endpoints, std::string_view key,
                                std::string_view repo) {
  auto row = stored(storage, key);
  if (!row) return std::move(row).take_error();
  // The outer `Result` tells whether storage could be read, the inner optional whether there is a
  // row.
  if (*row && !(*row)->stale) return std::move(**row);

  auto fetched = fetch(client, endpoints, repo);
  if (!fetched) {
    // A row that is still here must be stale, since a fresh one was returned above.
    if (*row) return std::move(**row);
    return std::move(fetched).take_error();
  }
  return save_document(storage, key, fetched->text, fetched->path);
}

}  // namespace project
