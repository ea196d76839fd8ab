/*
 * Checks the publication addresses built from the default endpoints and the lookup that turns an
 * issue number and an optional repository into a page address. The lookup runs on the built-in
 * list, so its cases depend on that data: issue 128 lists wireshark/wireshark, 127 does not, and
 * 104 and 129 lie just outside the range.
 */
#include "monthly/addresses.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "monthly/builtin.h"

namespace {

TEST(MonthlyAddresses, PointAtThePublicationRepository) {
  const monthly::Addresses addresses{Endpoints{}};
  EXPECT_EQ(addresses.issue_list(),
            "https://raw.githubusercontent.com/521xueweihan/HelloGitHub/master/README.md");
  EXPECT_EQ(addresses.issue_document(128),
            "https://raw.githubusercontent.com/521xueweihan/HelloGitHub/master/content/"
            "HelloGitHub128.md");
  EXPECT_EQ(monthly::issue_path(105), "content/HelloGitHub105.md");
}

TEST(MonthlyGithubUrl, AnswersAnIssuePageOrAListedRepository) {
  struct Case {
    std::uint32_t number;
    std::optional<std::string> repo;
    std::string answer;  // the address, or the error sentence
  };
  // The two error sentences mean "this issue does not list the repository" and "choose the issue
  // number again". Matching is exact, so a capital W is refused. Issue 104 with a repository gets
  // the second sentence: an unknown number is reported ahead of the repository.
  const std::vector<Case> cases = {
      {128, std::nullopt,
       "https://github.com/521xueweihan/HelloGitHub/blob/master/content/HelloGitHub128.md"},
      {105, std::nullopt,
       "https://github.com/521xueweihan/HelloGitHub/blob/master/content/HelloGitHub105.md"},
      {128, "wireshark/wireshark", "https://github.com/wireshark/wireshark"},
      {128, "Wireshark/wireshark", "本期未收录该仓库"},
      {127, "wireshark/wireshark", "本期未收录该仓库"},
      {128, "wireshark/wireshark/issues", "本期未收录该仓库"},
      {128, "", "本期未收录该仓库"},
      {129, std::nullopt, "请重新选择月刊期号"},
      {104, "wireshark/wireshark", "请重新选择月刊期号"},
  };
  const Monthly list = monthly::builtin();
  for (const auto& c : cases) {
    auto url = Monthly::github_url(list, c.number, c.repo, Endpoints{});
    EXPECT_EQ(url.ok() ? *url : url.error(), c.answer)
        << c.number << " " << c.repo.value_or("(none)");
  }
}

}  // namespace
