/*
 * Composes the addresses of the monthly's list, issues and repositories from the configured
 * endpoints, and lets Monthly::github_url hand out a page address only for an issue or repository
 * found in the given list.
 */
#include "monthly/addresses.h"

#include "monthly/monthly.h"
#include "store/names.h"

namespace monthly {

Addresses::Addresses(const Endpoints& endpoints)
    : raw_base(endpoints.github_raw + "/" + endpoints.hellogithub_owner + "/HelloGitHub/master"),
      web_prefix(endpoints.github_web + "/"),
      click_prefix(endpoints.hellogithub_web + "/periodical/statistics/click?target="),
      owner(endpoints.hellogithub_owner) {}

std::string Addresses::issue_list() const {
  return raw_base + "/README.md";
}

std::string Addresses::issue_document(std::uint32_t number) const {
  return raw_base + "/" + issue_path(number);
}

std::string Addresses::issue_page(std::uint32_t number) const {
  return web_prefix + owner + "/HelloGitHub/blob/master/" + issue_path(number);
}

std::string Addresses::repository_page(std::string_view repo) const {
  return web_prefix + std::string(repo);
}

// Issue 112 gives content/HelloGitHub112.md, relative to the branch root, so the raw and the web
// address can share it.
std::string issue_path(std::uint32_t number) {
  return "content/HelloGitHub" + std::to_string(number) + ".md";
}

}  // namespace monthly

// An absent repo asks for the issue's own page. A present one must be well-formed and match a
// project of that issue exactly; a listing in another issue does not count.
Result<std::string> Monthly::github_url(const Monthly& list, std::uint32_t number,
                                        const std::optional<std::string>& repo,
                                        const Endpoints& endpoints) {
  const monthly::Addresses addresses(endpoints);
  for (const auto& issue : list.issues) {
    if (issue.number != number) continue;
    if (!repo) return addresses.issue_page(number);
    if (store::valid_repo(*repo)) {
      for (const auto& project : issue.projects) {
        if (project.repo == *repo) return addresses.repository_page(*repo);
      }
    }
    return fail("本期未收录该仓库");
  }
  return fail("请重新选择月刊期号");
}
