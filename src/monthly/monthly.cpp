/*
 * Judges whether issues and lists are complete, merges fetched issues into a current list, and
 * converts lists and issues to and from JSON. The readers work from the outside in, list to issue
 * to project, and the first failure travels out, so no partial result is returned. They check only
 * shape, type and number range; the rules on content live in the two is_complete methods, and
 * updated runs them on the merged list before answering it.
 */
#include "monthly/monthly.h"

#include <cstddef>
#include <limits>
#include <set>
#include <utility>

#include "monthly/builtin.h"
#include "store/names.h"
#include "text/unicode.h"

namespace {

constexpr std::size_t max_projects = 200;

// Kana, Latin letters and ideographs beyond U+9FFF do not count, so a summary made only of these
// is turned down.
bool has_ideograph(std::string_view utf8) {
  for (char32_t c : text::decode(utf8)) {
    if (c >= 0x3400 && c <= 0x9FFF) return true;
  }
  return false;
}

// Answers a pointer into the object, not a copy, so the parsed document must outlive it. The
// readers check first that the value is an object.
Result<const json::Value*> member(const json::Value& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return fail(std::string("missing key \"") + key + "\"");
  return &*found;
}

Result<std::string> text_member(const json::Value& object, const char* key) {
  auto value = member(object, key);
  if (!value) return std::move(value).take_error();
  if (!(*value)->is_string()) return fail(std::string("\"") + key + "\" is not a string");
  return (*value)->get<std::string>();
}

Result<Project> read_project(const json::Value& value) {
  if (!value.is_object()) return fail("a project is not an object");
  auto repo = text_member(value, "repo");
  if (!repo) return std::move(repo).take_error();
  auto category = text_member(value, "category");
  if (!category) return std::move(category).take_error();
  auto summary = text_member(value, "summary");
  if (!summary) return std::move(summary).take_error();
  return Project{std::move(*repo), std::move(*category), std::move(*summary)};
}

Result<Issue> read_issue(const json::Value& value) {
  if (!value.is_object()) return fail("an issue is not an object");
  auto number = member(value, "number");
  if (!number) return std::move(number).take_error();
  // The unsigned test comes first so that the 64-bit read sees no negative or fractional value;
  // 4294967295 passes and 4294967296 is refused before the narrowing cast below.
  if (!(*number)->is_number_unsigned() ||
      (*number)->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
    return fail("\"number\" is not an unsigned 32-bit integer");
  }
  auto projects = member(value, "projects");
  if (!projects) return std::move(projects).take_error();
  if (!(*projects)->is_array()) return fail("\"projects\" is not an array");
  Issue issue{static_cast<std::uint32_t>((*number)->get<std::uint64_t>()), {}};
  issue.projects.reserve((*projects)->size());
  for (const auto& entry : **projects) {
    auto project = read_project(entry);
    // One bad project refuses the whole issue instead of being skipped.
    if (!project) return std::move(project).take_error();
    issue.projects.push_back(std::move(*project));
  }
  return issue;
}

Result<std::vector<Issue>> read_issue_array(const json::Value& value) {
  if (!value.is_array()) return fail("the issues are not an array");
  std::vector<Issue> issues;
  issues.reserve(value.size());
  for (const auto& entry : value) {
    auto issue = read_issue(entry);
    if (!issue) return std::move(issue).take_error();
    issues.push_back(std::move(*issue));
  }
  return issues;
}

}  // namespace

bool Issue::is_complete() const {
  if (projects.empty() || projects.size() > max_projects) return false;
  std::set<std::string> seen;
  for (const auto& project : projects) {
    if (!store::valid_repo(project.repo)) return false;
    // Lower-casing makes Owner/App and owner/app the same key; insert reports false on the second.
    if (!seen.insert(text::ascii_lower(project.repo)).second) return false;
    if (text::trim(project.category).empty()) return false;
    if (!has_ideograph(project.summary)) return false;
  }
  return true;
}

bool Monthly::is_complete() const {
  const auto& reference = monthly::builtin_issues();
  // Also keeps the subtraction for offset from wrapping below zero.
  if (issues.size() < reference.size()) return false;
  for (std::size_t i = 0; i + 1 < issues.size(); ++i) {
    // Without the zero test, 0 - 1 would wrap to 4294967295 and could match the next number.
    if (issues[i].number == 0 || issues[i + 1].number != issues[i].number - 1) return false;
  }
  // Lines the lists up at their oldest ends: with 5 issues numbered 12 to 8 and a reference of 10
  // to 8, offset is 2, so issues[2] is compared with reference[0], both number 10.
  const std::size_t offset = issues.size() - reference.size();
  for (std::size_t i = 0; i < reference.size(); ++i) {
    const Issue& issue = issues[offset + i];
    if (issue.number != reference[i].number) return false;
    if (issue.projects.size() < reference[i].projects.size()) return false;
  }
  for (const auto& issue : issues) {
    if (!issue.is_complete()) return false;
  }
  return true;
}

Result<Monthly> Monthly::updated(Monthly current, std::vector<Issue> fetched, std::int64_t now) {
  // The calls to front below need at least one fetched issue.
  if (fetched.empty()) return fail("未找到月刊");
  const bool overlap =
      !current.issues.empty() && fetched.front().number == current.issues.front().number;
  if (overlap && fetched.front().projects.size() < current.issues.front().projects.size()) {
    return fail("本期项目列表不完整，已保留本地内容");
  }
  Monthly merged{now, std::move(fetched)};
  auto older = current.issues.begin() + (overlap ? 1 : 0);
  merged.issues.insert(merged.issues.end(), std::make_move_iterator(older),
                       std::make_move_iterator(current.issues.end()));
  // The whole merged list is judged, so a gap where the fetched issues meet the older ones fails
  // here.
  if (!merged.is_complete()) return fail("月刊不完整，已保留本地内容");
  return merged;
}

namespace monthly {

json::Ordered to_json(const Project& project) {
  json::Ordered out = json::Ordered::object();
  out["repo"] = project.repo;
  out["category"] = project.category;
  out["summary"] = project.summary;
  return out;
}

json::Ordered to_json(const Issue& issue) {
  json::Ordered projects = json::Ordered::array();
  for (const auto& project : issue.projects) projects.push_back(to_json(project));
  json::Ordered out = json::Ordered::object();
  out["number"] = issue.number;
  out["projects"] = std::move(projects);
  return out;
}

json::Ordered to_json(const std::vector<Issue>& issues) {
  json::Ordered out = json::Ordered::array();
  for (const auto& issue : issues) out.push_back(to_json(issue));
  return out;
}

json::Ordered to_json(const Monthly& list) {
  json::Ordered out = json::Ordered::object();
  out["checked"] = list.checked;
  out["issues"] = to_json(list.issues);
  return out;
}

// Does not call is_complete: an empty or gapped list reads without error, and a caller that needs
// a complete one must test it.
Result<Monthly> read_monthly(std::string_view text) {
  auto parsed = json::parse(text);
  if (!parsed) return std::move(parsed).take_error();
  const json::Value& value = *parsed;
  if (!value.is_object()) return fail("the list is not an object");
  auto checked = member(value, "checked");
  if (!checked) return std::move(checked).take_error();
  // An unsigned number must not exceed 9223372036854775807, or the signed read at the end could
  // not hold it; a negative integer needs no such bound. Fractions fail both tests.
  const bool fits = (*checked)->is_number_unsigned()
                        ? (*checked)->get<std::uint64_t>() <=
                              static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                        : (*checked)->is_number_integer();
  if (!fits) return fail("\"checked\" is not a signed 64-bit integer");
  auto issues = member(value, "issues");
  if (!issues) return std::move(issues).take_error();
  auto read = read_issue_array(**issues);
  if (!read) return std::move(read).take_error();
  return Monthly{(*checked)->get<std::int64_t>(), std::move(*read)};
}

// Expects the bare array, without the surrounding object that read_monthly wants.
Result<std::vector<Issue>> read_issues(std::string_view text) {
  auto parsed = json::parse(text);
  if (!parsed) return std::move(parsed).take_error();
  return read_issue_array(*parsed);
}

}  // namespace monthly
