/*
 * Brings the star chart up to date in one run: it reads the catalog and the stored chart, decides
 * whether the cool-down is over, asks the search in batches and stores the result. The storage
 * lock is held only for the reading and the saving, not during requests, while the permit is held
 * for the whole run so that no second run can save in between. Trouble with a request does not
 * fail the run; it becomes the chart's warning, and what was merged before it is kept and stored.
 */
#include "monthly/charts_refresh.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "project/text_request.h"
#include "store/lock.h"
#include "text/unicode.h"

namespace charts {
namespace {

// Holds back automatic runs only, while the rest below enters `next` and binds manual runs too.
// After a run started at 1000, a manual one is possible from 1065 at the earliest, an automatic
// one from 1300.
constexpr std::int64_t automatic_pause = 300;  // seconds between automatic runs
constexpr std::int64_t least_rest = 65;        // seconds after a run's start
constexpr std::chrono::seconds request_timeout{15};

constexpr const char* offline = "网络未连接，保留上次数据";
constexpr const char* limited_warning = "GitHub 暂时限流，稍后自动重试";
constexpr const char* unreadable = "无法读取星标数据";
constexpr const char* nothing_new = "暂未取得新的星标数据";

// The catalog's repositories in lower case, most catalog stars first, ties in catalog order.
std::vector<std::string> catalog_names(const Catalog& catalog) {
  struct Named {
    std::string name;
    std::uint64_t stars;
  };
  std::vector<Named> named;
  named.reserve(catalog.apps.size());
  for (const json::Value& app : catalog.apps) {
    named.push_back({text::ascii_lower(app.at("fullName").get_ref<const std::string&>()),
                     app.at("stars").get<std::uint64_t>()});
  }
  // The sort must be stable to keep catalog order among equal star counts.
  std::stable_sort(named.begin(), named.end(),
                   [](const Named& a, const Named& b) { return a.stars > b.stars; });
  std::vector<std::string> names;
  names.reserve(named.size());
  for (Named& one : named) names.push_back(std::move(one.name));
  return names;
}

std::string search_address(const Endpoints& endpoints, const std::vector<std::string>& batch) {
  std::string query;
  // Each name ends with a blank, so "a/b" and "c/d" give "repo:a/b repo:c/d fork:true" before
  // encoding. The last term lets forks be found as well, and 100 results per page leave room for a
  // full batch of 45.
  for (const std::string& name : batch) query.append("repo:").append(name).append(" ");
  query.append("fork:true");
  return endpoints.github_api + "/search/repositories?q=" + text::form_encode(query) +
         "&per_page=100&sort=stars";
}

// Asks for the batches in turn, merging each answer; sets the warning of the first trouble
// and moves `next_time` after a limit answer.
void ask(const Sources& sources, Charts& chart, const std::vector<std::string>& names,
         std::int64_t now, std::int64_t& next_time) {
  // Rounds up: 100 names make (100 + 44) / 45 = 3 batches of 45, 45 and 10. The cap of 9 ends a
  // run at 405 names, and an empty catalog sends no request.
  const std::size_t batches = std::min(max_batches, (names.size() + batch_size - 1) / batch_size);
  for (std::size_t i = 0; i < batches; ++i) {
    const auto first = names.begin() + static_cast<std::ptrdiff_t>(i * batch_size);
    const auto last =
        names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), (i + 1) * batch_size));
    const std::vector<std::string> batch(first, last);

    net::Request request;
    request.url = search_address(sources.endpoints, batch);
    request.timeout = request_timeout;
    auto answer = sources.client.send(std::move(request));
    if (!answer) {
      chart.warning = offline;
      return;
    }
    const int status = answer->status();
    // A successful answer can also report that no requests remain. It moves the next time like a
    // refusal does, but its items are still merged below.
    const bool limited = answer->header("x-ratelimit-remaining") == "0";
    if (limited || status == 403 || status == 429) {
      next_time = reset_at(answer->headers(), sources.clock());
    }
    if (status == 403 || status == 429) {
      chart.warning = limited_warning;
      return;
    }
    if (status < 200 || status > 299) {
      chart.warning = "GitHub 暂时不可用（HTTP " + std::to_string(status) + "）";
      return;
    }
    auto body = release::read_text(*answer);
    auto parsed = body ? json::parse(*body) : Result<json::Value>(fail(unreadable));
    const json::Value* items = nullptr;
    if (parsed && parsed->is_object()) {
      const auto found = parsed->find("items");
      // Points into `parsed`, which has to stay alive until the merge is done.
      if (found != parsed->end() && found->is_array()) items = &*found;
    }
    if (items == nullptr) {
      chart.warning = unreadable;
      return;
    }
    // Entries get the start of the run as their time, not the arrival of the answer; refresh()
    // finds the renewed ones by comparing with that same value.
    chart.update(*items, batch, now);
    // A spent limit matters only while names are left: with 100 names it stops the run after the
    // second batch (90), but not after the third.
    if (limited && (i + 1) * batch_size < names.size()) {
      chart.warning = limited_warning;
      return;
    }
  }
}

}  // namespace

Result<Charts> refresh(const Sources& sources, bool manual) {
  const runtime::OnePermit::Hold turn = sources.lock.take();

  std::vector<std::string> names;
  Charts chart;
  {
    auto held = lock_storage(sources.storage);
    if (!held) return std::move(held).take_error();
    names = catalog_names((*held)->catalog());
    chart = Charts::cached((*held)->connection);
  }

  // Read after the wait for the permit, as the chart was, so a run that had to queue sees the
  // `next` of the one before it. Inside the cool-down the stored chart goes back unchanged, with
  // its old warning.
  const std::int64_t now = sources.clock();
  // Compared as `checked > now - 300`, so that no stored `checked` can overflow.
  if (now < chart.next || (!manual && chart.checked > now - automatic_pause)) return chart;

  const std::set<std::string, std::less<>> listed(names.begin(), names.end());
  std::erase_if(chart.entries,
                [&listed](const auto& entry) { return !listed.contains(entry.first); });
  // Puts the oldest figures first, with repositories that have none counted as time 0. Of 500
  // names, a first run asks for the 405 with the most stars; the next one begins with the 95 left
  // over.
  if (!chart.entries.empty()) {
    const auto recorded = [&chart](const std::string& name) {
      const auto found = chart.entries.find(name);
      return found == chart.entries.end() ? std::int64_t{0} : found->second.at;
    };
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
      return recorded(a) < recorded(b);
    });
  }

  chart.warning.clear();
  std::int64_t next_time = now + least_rest;
  ask(sources, chart, names, now, next_time);

  chart.checked = now;
  // Keeps `next` in the future even when the requests outlast the rest: a run from 1000 to 1135
  // gives 1136, not 1065.
  chart.next = std::max(next_time, sources.clock() + 1);
  const bool renewed = std::any_of(chart.entries.begin(), chart.entries.end(),
                                   [now](const auto& entry) { return entry.second.at == now; });
  // Set only when no request left a warning of its own, which says more about the cause.
  if (!renewed && chart.warning.empty()) chart.warning = nothing_new;

  {
    auto held = lock_storage(sources.storage);
    if (!held) return std::move(held).take_error();
    if (auto saved = Charts::save(chart, (*held)->connection); !saved) {
      return std::move(saved).take_error();
    }
  }
  return chart;
}

}  // namespace charts
