/*
 * Tables for three checks on text: repository names typed by a user, release digests and catalog
 * repository names. The two name checks follow different rules, so a name accepted by one may be
 * refused by the other.
 */
#include "store/names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RepositoryValidate, AnswersTheRightSentence) {
  const std::string missing = "请输入 GitHub 仓库地址或 作者/仓库名";
  const std::string invalid = "GitHub 仓库地址无效";
  struct Case {
    std::string name;
    std::string error;  // empty when accepted
  };
  // Without a slash the answer asks for an address; with one, a bad part makes the name invalid.
  // "owner/.name" passes here but not in valid_repo, and "own.er/name" the other way round.
  const Case cases[] = {
      {"owner/name", ""},
      {"Owner-1_x/na.me", ""},
      {"owner/.name", ""},
      {"owner", missing},
      {"", missing},
      {"own.er/name", invalid},
      {"owner/.", invalid},
      {"owner/..", invalid},
      {"owner/a/b", invalid},
      {"https://github.com/a/b", invalid},
      {" owner/name", invalid},
      {std::string(121, 'a') + "/x", invalid},
      {"x/" + std::string(121, 'a'), invalid},
  };
  for (const auto& c : cases) {
    auto result = repository::validate(c.name);
    EXPECT_EQ(result.ok() ? std::string() : result.error(), c.error) << c.name;
  }
}

TEST(ValidDigest, AcceptsOnlyTheTwoForms) {
  // 64 hexadecimal digits in both letter cases, as a SHA-256 digest needs; SHA-512 takes 128, so
  // the text is used twice.
  const std::string hex64 = "0123456789abcdefABCDEF0123456789abcdefABCDEF0123456789abcdef0123";
  struct Case {
    std::string text;
    bool valid;
  };
  // The algorithm name must be in small letters. Dropping one digit and adding "g" keeps the
  // length at 64, so that row fails on the character alone.
  const Case cases[] = {
      {"sha256:" + hex64, true},
      {"sha512:" + hex64 + hex64, true},
      {"sha256:" + hex64.substr(1), false},
      {"sha256:" + hex64 + "0", false},
      {"sha512:" + hex64, false},
      {"SHA256:" + hex64, false},
      {"sha1:" + hex64, false},
      {"sha256:" + hex64.substr(1) + "g", false},
      {"sha256:" + hex64 + "\n", false},
      {"sha256 :" + hex64, false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(release::valid_digest(c.text), c.valid) << c.text;
}

TEST(ValidRepo, FollowsTheCatalogNameRules) {
  // 120 characters is the longest part accepted; the rows with one more "a" reach 121 on either
  // side of the slash.
  const std::string long_part(120, 'a');
  struct Case {
    std::string name;
    bool valid;
  };
  const Case cases[] = {
      {"owner/name", true},
      {"o-w_n.er/na..me", true},
      {long_part + "/" + long_part, true},
      {long_part + "a/x", false},
      {"x/" + long_part + "a", false},
      {"owner", false},
      {"/name", false},
      {"owner/", false},
      {"a/b/c", false},
      {".hidden/name", false},
      {"owner/.name", false},
      {"own er/name", false},
      {"ówner/name", false},
      {"owner/name\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(store::valid_repo(c.name), c.valid) << c.name;
}

}  // namespace
