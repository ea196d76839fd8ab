#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/strict.h"
#include "net/endpoints.h"
#include "runtime/result.h"
#include "store/db/connection.h"

// One project line of a monthly HelloGitHub issue.
struct Project {
  std::string repo;      // owner "/" name, in the letter case the issue wrote it
  std::string category;  // the issue's section heading, at most 40 code points
  std::string summary;   // the first sentence of the description, at most 160 code points

  bool operator==(const Project&) const = default;
};

// One issue: its number and its project lines in document order.
struct Issue {
  std::uint32_t number = 0;
  std::vector<Project> projects;

  // 1 to 200 projects, valid repository names without case-insensitive repeats, a category
  // that is not blank and a summary holding at least one CJK ideograph (U+3400 to U+9FFF).
  bool is_complete() const;

  bool operator==(const Issue&) const = default;
};

// The list of issues the program shows, newest first.
struct Monthly {
  std::int64_t checked = 0;  // unix seconds of the last successful refresh; 0 for the built-in list
  std::vector<Issue> issues;

  // At least as many issues as the built-in list, strictly consecutive numbers, the oldest
  // ones matching the built-in numbers with at least as many projects each, every issue complete.
  bool is_complete() const;

  // The stored list (row 3 of `cache`) when it reads and is complete, else the built-in list.
  // Never fails. The caller holds the storage lock.
  static Monthly cached(db::Connection& connection);
  // The JSON of `cached`, with the built-in list written from its embedded text, unread.
  static std::string cached_json(db::Connection& connection);

  // Replaces row 3 of `cache` with the list; a failure answers the database's own text.
  // The caller holds the storage lock.
  static Status save(db::Connection& connection, const Monthly& list);

  // Merges freshly parsed issues (newest first) into the current list: the fetched issues
  // come first and replace the current newest one when they share its number. `now` becomes
  // `checked`. Fails with the refresh's sentences when the result would lose data or be incomplete.
  static Result<Monthly> updated(Monthly current, std::vector<Issue> fetched, std::int64_t now);

  // The web page of an issue, or of one of its projects when `repo` names one exactly.
  static Result<std::string> github_url(const Monthly& list, std::uint32_t number,
                                        const std::optional<std::string>& repo,
                                        const Endpoints& endpoints);

  bool operator==(const Monthly&) const = default;
};

namespace monthly {

// The JSON form: one compact object per record, keys in declaration order.
json::Ordered to_json(const Project& project);
json::Ordered to_json(const Issue& issue);
json::Ordered to_json(const Monthly& list);
json::Ordered to_json(const std::vector<Issue>& issues);

// Readers of the JSON form: keys in any order, unknown keys ignored, a missing or ill-typed
// key refused. Error texts are in English, for programmers.
Result<Monthly> read_monthly(std::string_view text);
Result<std::vector<Issue>> read_issues(std::string_view text);

}  // namespace monthly
