/*
 * Serves three requests about the publication: renewing the issue list, reading a document, and
 * collecting a project's facts. The last two first check that the issue, and the project if one is
 * named, is in the current list, so nothing unlisted is fetched. The storage lock is taken in
 * short blocks that end before a request goes out, which means storage can change between two
 * blocks. Renewing also holds a permit from start to end, so the list it read is not replaced by
 * another renewal before it saves.
 */
#include "monthly/commands.h"

#include <exception>
#include <future>
#include <memory>
#include <utility>

#include "json/member.h"
#include "monthly/addresses.h"
#include "monthly/parse.h"
#include "project/readme_cache.h"
#include "project/readme_fetch.h"
#include "project/text_request.h"
#include "runtime/tasks.h"
#include "store/lock.h"
#include "text/unicode.h"

namespace monthly {
namespace {

constexpr std::size_t notes_limit = 12000;

std::string document_key(std::uint32_t number) {
  // refresh() stores issue documents under this key and document() looks them up by it, so both
  // have to build it here.
  return "@monthly/" + std::to_string(number);
}

// The listing check: the issue is in the current list and, with a repository, lists it.
// The caller holds the storage lock.
Status require_listed(Storage& storage, const Endpoints& endpoints, std::uint32_t number,
                      const std::optional<std::string>& repo) {
  const Monthly list = Monthly::cached(storage.connection);
  // Only success or failure counts here; the address itself is dropped.
  auto address = Monthly::github_url(list, number, repo, endpoints);
  if (!address) return std::move(address).take_error();
  return {};
}

// The answer's text read as JSON; null for a failed request or text that is not JSON.
json::Value json_of(const Result<std::string>& text) {
  // A failed request and a malformed answer look the same to info_from(), which then leaves the
  // fields empty.
  if (!text) return nullptr;
  auto parsed = json::parse(*text);
  if (!parsed) return nullptr;
  return std::move(*parsed);
}

std::string text_of(const json::Value& object, const char* key) {
  const std::string* value = json::text_member(object, key);
  return value != nullptr ? *value : std::string();
}

bool is_true(const json::Value& object, const char* key) {
  const json::Value* value = json::member(object, key);
  // A missing flag counts as false, so a release that does not mention "draft" is still used.
  return value != nullptr && value->is_boolean() && value->get<bool>();
}

std::string first_characters(const std::string& utf8, std::size_t limit) {
  // Counts code points, not bytes, so the cut cannot split a multi-byte character: with a limit of
  // 2, "aéb" (4 bytes) becomes "aé" (3 bytes).
  const std::u32string scalars = text::decode(utf8);
  if (scalars.size() <= limit) return utf8;
  return text::encode(std::u32string_view(scalars).substr(0, limit));
}

// Keeps the text beside the issue parsed from it, since it is stored only after all issues have
// been fetched and merged.
struct Fetched {
  Issue issue;
  std::string text;
};

}  // namespace

json::Ordered Info::to_json() const {
  json::Ordered out = json::Ordered::object();
  // An unknown count is written as null, to keep it apart from a real 0.
  out["stars"] = stars ? json::Ordered(*stars) : json::Ordered(nullptr);
  out["license"] = license;
  out["topics"] = topics;
  out["tag"] = tag;
  out["notes"] = notes;
  out["published"] = published;
  return out;
}

Info info_from(const json::Value& repository, const json::Value& release) {
  Info info;
  if (const json::Value* stars = json::member(repository, "stargazers_count")) {
    if (stars->is_number_unsigned()) {
      info.stars = stars->get<std::uint64_t>();
    } else if (stars->is_number_integer() && stars->get<std::int64_t>() >= 0) {
      info.stars = static_cast<std::uint64_t>(stars->get<std::int64_t>());
    }
  }
  if (const json::Value* license = json::member(repository, "license")) {
    std::string spdx = text_of(*license, "spdx_id");
    // "NOASSERTION" names no license, so it is treated like a missing one.
    if (spdx != "NOASSERTION") info.license = std::move(spdx);
  }
  if (const json::Value* topics = json::member(repository, "topics");
      topics != nullptr && topics->is_array()) {
    for (const json::Value& topic : *topics) {
      if (topic.is_string()) info.topics.push_back(topic.get<std::string>());
    }
  }
  // Null, a draft or a prerelease leaves the tag, notes and time empty together.
  if (release.is_object() && !is_true(release, "draft") && !is_true(release, "prerelease")) {
    info.tag = text_of(release, "tag_name");
    info.notes = first_characters(text_of(release, "body"), notes_limit);
    info.published = text_of(release, "published_at");
  }
  return info;
}

Result<Monthly> refresh(const Sources& sources) {
  const runtime::OnePermit::Hold turn = sources.lock.take();
  const Addresses addresses(sources.endpoints);

  Monthly current;
  {
    auto held = lock_storage(sources.storage);
    if (!held) return std::move(held).take_error();
    current = Monthly::cached((*held)->connection);
  }

  auto readme = release::fetch_text(sources.client, addresses.issue_list());
  if (!readme) return std::move(readme).take_error();
  // front() needs a list with at least one issue; `current` is either a stored list that passed
  // is_complete() or the built-in one.
  auto numbers = latest_numbers(*readme, current.issues.front().number);
  if (!numbers) return fail("HelloGitHub 期号列表不完整");
  // Drops the last number when there are others: {102, 101, 100} leaves 102 and 101, while {100}
  // alone stays and is fetched again.
  if (numbers->size() > 1) numbers->pop_back();

  std::vector<Fetched> fetched;
  // The first issue that cannot be fetched or parsed ends the run while nothing has been written
  // yet.
  for (const std::uint32_t number : *numbers) {
    auto text = release::fetch_text(sources.client, addresses.issue_document(number));
    if (!text) return std::move(text).take_error();
    auto issue = parse_issue(number, *text, addresses);
    if (!issue) return std::move(issue).take_error();
    fetched.push_back({std::move(*issue), std::move(*text)});
  }

  std::vector<Issue> issues;
  issues.reserve(fetched.size());
  for (const Fetched& one : fetched) issues.push_back(one.issue);
  // Merged before the first write, so a list that does not fit together leaves storage untouched.
  // `current` is moved from here and must not be used afterwards.
  auto merged = Monthly::updated(std::move(current), std::move(issues), sources.clock());
  if (!merged) return std::move(merged).take_error();

  // Documents go first and the list last: if a write fails midway, the stored list does not yet
  // name the new issues.
  for (const Fetched& one : fetched) {
    auto saved = project::save_document(sources.storage, document_key(one.issue.number), one.text,
                                        issue_path(one.issue.number));
    if (!saved) return std::move(saved).take_error();
  }
  {
    auto held = lock_storage(sources.storage);
    if (!held) return std::move(held).take_error();
    if (auto saved = Monthly::save((*held)->connection, *merged); !saved) {
      return std::move(saved).take_error();
    }
  }
  return merged;
}

Result<json::Ordered> document(const Sources& sources, std::uint32_t number,
                               const std::optional<std::string>& repo) {
  {
    auto held = lock_storage(sources.storage);
    if (!held) return std::move(held).take_error();
    if (auto listed = require_listed(**held, sources.endpoints, number, repo); !listed) {
      return std::move(listed).take_error();
    }
  }
  if (repo) {
    auto found =
        project::document(sources.client, sources.storage, sources.endpoints, *repo, *repo);
    if (!found) return std::move(found).take_error();
    return found->to_json();
  }

  const std::string key = document_key(number);
  std::optional<ReadmeDocument> cached;
  {
    auto held = lock_storage(sources.storage);
    if (!held) return std::move(held).take_error();
    auto row = project::cached((*held)->connection, key);
    if (!row) return std::move(row).take_error();
    cached = std::move(*row);
  }
  // A fresh copy is answered without a request; a stale one is kept as a fallback for the steps
  // below.
  if (cached && !cached->stale) return cached->to_json();

  const Addresses addresses(sources.endpoints);
  auto text = release::fetch_text(sources.client, addresses.issue_document(number));
  // Gathers a failed fetch and a failed parse in one status, so that both lead to the stale copy.
  Status checked = text ? Status() : Status(fail(text.error()));
  if (checked) {
    // The parsed issue is not used further. Parsing only proves that the text is an issue document
    // before it replaces the stored copy.
    auto issue = parse_issue(number, *text, addresses);
    if (!issue) checked = fail(issue.error());
  }
  if (checked) {
    auto saved = project::save_document(sources.storage, key, *text, issue_path(number));
    if (!saved) return std::move(saved).take_error();
    return saved->to_json();
  }
  // An old document is preferred to an error; the error goes out only when no copy is stored. A
  // failure to save, above, is returned even if there is one.
  if (cached) return cached->to_json();
  return std::move(checked).take_error();
}

Result<Info> info(const Sources& sources, std::uint32_t number, const std::string& repo) {
  bool indexed = false;
  {
    auto held = lock_storage(sources.storage);
    if (!held) return std::move(held).take_error();
    if (auto listed = require_listed(**held, sources.endpoints, number, repo); !listed) {
      return std::move(listed).take_error();
    }
    // Looked up under the same lock as the listing. For an indexed project the release request is
    // left out, so tag, notes and time stay empty.
    indexed = store::is_project(**held, repo);
  }

  const std::string repository_address = sources.endpoints.github_api + "/repos/" + repo;
  std::future<Result<std::string>> release_answer;
  if (!indexed) {
    // Shared because both the task and the fallback below may fulfil it. The task also holds its
    // own client and address, so it does not depend on this call's variables.
    auto promise = std::make_shared<std::promise<Result<std::string>>>();
    release_answer = promise->get_future();
    const std::string address = repository_address + "/releases/latest";
    // The answer always arrives: a failure of the task reaches `get` below, and without a
    // thread for it the request runs here.
    const bool spawned = runtime::spawn([promise, client = sources.client, address] {
      try {
        promise->set_value(release::fetch_text(client, address));
      } catch (...) {
        promise->set_exception(std::current_exception());
      }
    });
    // Without a task the promise is fulfilled here, and get() below returns at once instead of
    // waiting forever.
    if (!spawned) promise->set_value(release::fetch_text(sources.client, address));
  }
  // Runs on this thread while the release request is under way, so the two waits overlap.
  const json::Value repository = json_of(release::fetch_text(sources.client, repository_address));
  // For an indexed project the future was never given a state, so get() must not be called on it.
  const json::Value release = indexed ? json::Value(nullptr) : json_of(release_answer.get());
  return info_from(repository, release);
}

}  // namespace monthly
