/*
 * Tables of repository names are put to the checks of a freshly opened storage, and the text of
 * each answer is compared along with the decision. The fixture gives one catalog app and one index
 * project, so a name can be known to either list or to neither. require takes the catalog name,
 * require_directory the index name as well, and require_external takes well-formed names that
 * neither list holds in some letter case. require_known also weighs a digest.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/fixtures/library.h"
#include "store/names.h"

namespace {

constexpr const char* kAdmitted = "";
constexpr const char* kNotListed = "目录中没有该项目";
constexpr const char* kListed = "该项目已收录，请从应用目录打开详情";

// 128 hex digits make up the full 512 bits, and the capitals show that a digest need not be in
// lower case.
const std::string kDigest = "sha512:" + std::string(128, 'F');

std::string answer(const Status& status) {
  return status ? "" : status.error();
}

// The name-syntax refusal that the external check passes on unchanged.
std::string malformed(const std::string& repo) {
  const auto refusal = answer(repository::validate(repo));
  EXPECT_FALSE(refusal.empty()) << repo;
  return refusal;
}

// The catalog holds "acme/Rocket"; the project index holds "listed/Project".
class Admission : public ::testing::Test {
 protected:
  // Must stay above storage: members are built in the order of declaration, and storage is
  // initialised from library.open().
  fixtures::Library library;
  Storage storage = library.open();
};

TEST_F(Admission, EachCheckAgainstEachKindOfName) {
  struct Case {
    std::string repo;
    bool project;
    std::string require;
    std::string require_directory;
    std::string require_external;
  };
  // ACME/rocket shows two ways of comparing: the exact checks do not find it, while
  // require_external ignores case and reports it as listed.
  const std::vector<Case> cases = {
      {"acme/Rocket", false, kAdmitted, kAdmitted, kListed},
      {"ACME/rocket", false, kNotListed, kNotListed, kListed},
      {"listed/Project", true, kNotListed, kAdmitted, kListed},
      {"Listed/project", false, kNotListed, kNotListed, kListed},
      {"stranger/app", false, kNotListed, kNotListed, kAdmitted},
      {"stranger/.app", false, kNotListed, kNotListed, kAdmitted},
      {" acme/Rocket", false, kNotListed, kNotListed, malformed(" acme/Rocket")},
      {"acme/Rocket/", false, kNotListed, kNotListed, malformed("acme/Rocket/")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store::is_project(storage, c.repo), c.project) << c.repo;
    EXPECT_EQ(answer(storage.require(c.repo)), c.require) << c.repo;
    EXPECT_EQ(answer(storage.require_directory(c.repo)), c.require_directory) << c.repo;
    EXPECT_EQ(answer(storage.require_external(c.repo)), c.require_external) << c.repo;
  }
}

TEST_F(Admission, ADownloadOutsideTheListsNeedsAPublishedDigest) {
  struct Case {
    std::string repo;
    std::optional<std::string> digest;
    std::string answer;
  };
  // An unlisted name gets in with a sha512 or sha256 digest of full length; 63 digits or md5 are
  // refused. No digest helps a name that differs from a listed one in case alone.
  const std::vector<Case> cases = {
      {"stranger/app", kDigest, kAdmitted},
      {"stranger/app", "sha256:" + std::string(64, '0'), kAdmitted},
      {"stranger/app", std::nullopt, kNotListed},
      {"stranger/app", "sha256:" + std::string(63, '0'), kNotListed},
      {"stranger/app", "md5:" + std::string(32, '0'), kNotListed},
      {"acme/Rocket", std::nullopt, kAdmitted},
      {"acme/Rocket", kDigest, kAdmitted},
      {"listed/Project", std::nullopt, kAdmitted},
      {"listed/Project", kDigest, kAdmitted},
      {"ACME/rocket", kDigest, kNotListed},
      {"Listed/project", kDigest, kNotListed},
      {"bad name/x", kDigest, kNotListed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(answer(storage.require_known(c.repo, c.digest)), c.answer)
        << c.repo << " " << c.digest.value_or("none");
  }
}

TEST_F(Admission, ACatalogAppWithoutATextNameTakesNoPart) {
  // A number as fullName and an app that is an array must both be passed over: the listed name is
  // still found, and an unknown one gets the ordinary refusal.
  storage.catalog().apps.push_back(json::Value{{"fullName", 5}});
  storage.catalog().apps.push_back(json::Value::array());
  EXPECT_EQ(answer(storage.require("acme/Rocket")), kAdmitted);
  EXPECT_EQ(answer(storage.require("other/App")), kNotListed);
}

}  // namespace
