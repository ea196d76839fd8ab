/*
 * Checks which update addresses, redirects, download answers and release notes are accepted. The
 * cases are tables of input and expected outcome, and most failures print the address or label of
 * their case. hub() supplies the endpoints for the address, redirect and action tests. Where a
 * redirect is refused for its chain's length, the same target passes with a shorter chain, so the
 * refusal points at one rule.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "download/update_github.h"
#include "download/update_hub.h"
#include "download/update_notes.h"

namespace {

Endpoints hub() {
  Endpoints endpoints;
  endpoints.tavelo_owner = "tavelo-app";
  endpoints.update_mirror = "https://www.modelscope.cn/tavelo-app/updates.git";
  endpoints.hub_domain = "modelscope.cn";
  endpoints.hub_lfs_host = "lfs.modelscope.cn";
  return endpoints;
}

// The parse result is dereferenced unchecked, so the text must be an address the parser accepts.
// The refused cases below have to fail on a rule, not on syntax.
net::Url url(const std::string& text) {
  return *net::Url::parse(text);
}

TEST(UpdateTrusted, OnlyPlainHttpsAddressesOfTheHubsDomain) {
  // "evilmodelscope.cn" ends with the domain's text but has no dot before it, and
  // "modelscope.cn.example" only begins with it, so a bare suffix or substring comparison would
  // not pass this table.
  const std::pair<std::string, bool> cases[] = {
      {"https://modelscope.cn/a", true},
      {"https://lfs.modelscope.cn/a", true},
      {"https://deep.cdn.modelscope.cn/a", true},
      {"https://lfs.modelscope.cn:443/a", true},  // the default port is dropped by the parser
      {"http://lfs.modelscope.cn/a", false},
      {"https://user@lfs.modelscope.cn/a", false},
      {"https://user:pw@lfs.modelscope.cn/a", false},
      {"https://lfs.modelscope.cn:8443/a", false},
      {"https://evilmodelscope.cn/a", false},
      {"https://modelscope.cn.example/a", false},
  };
  for (const auto& [address, expected] : cases)
    EXPECT_EQ(update::trusted(hub(), url(address)), expected) << address;
  // The same address passes with hub(), so the default endpoints alone cause the refusal.
  EXPECT_FALSE(update::trusted(Endpoints{}, url("https://modelscope.cn/a")));
}

TEST(UpdateRedirects, HubFollowsFourTrustedHops) {
  const std::vector<std::string> four(4, "https://www.modelscope.cn/x");
  const std::vector<std::string> five(5, "https://www.modelscope.cn/x");
  EXPECT_TRUE(update::hub_redirect_policy(hub(), url("https://cdn.modelscope.cn/y"), four).ok());
  EXPECT_FALSE(update::hub_redirect_policy(hub(), url("https://cdn.modelscope.cn/y"), five).ok());
  // Four entries pass above, so this error comes from the target's host.
  EXPECT_EQ(update::hub_redirect_policy(hub(), url("https://elsewhere.example/y"), four).error(),
            "无法读取魔搭安装包，请重新检查更新");
}

TEST(UpdateRedirects, CodeHostChainsMustStartOnTheWebHost) {
  const std::vector<std::string> web = {
      "https://github.com/tavelo-app/Tavelo/releases/download/v1/x"};
  const std::vector<std::string> api = {
      "https://api.github.com/repos/tavelo-app/Tavelo/releases/latest"};
  const std::pair<std::string, bool> targets[] = {
      {"https://release-assets.githubusercontent.com/a", true},
      {"https://objects.githubusercontent.com/a", true},
      {"http://objects.githubusercontent.com/a", false},
      {"https://objects.githubusercontent.com:8443/a", false},
      {"https://u@objects.githubusercontent.com/a", false},
      {"https://github.com/a", false},
      {"https://codeload.github.com/a", false},
  };
  for (const auto& [target, expected] : targets) {
    EXPECT_EQ(update::github::redirect_policy(hub(), url(target), web).ok(), expected) << target;
    // A chain that begins at the API host must refuse even the targets accepted for the web chain.
    EXPECT_FALSE(update::github::redirect_policy(hub(), url(target), api).ok()) << target;
  }
  // The first target passes with a chain of one, so the length causes the error. The test pins
  // only that one entry passes and five do not.
  const std::vector<std::string> five(5, web.front());
  EXPECT_EQ(update::github::redirect_policy(hub(), url(targets[0].first), five).error(),
            "GitHub 正式版信息无效");
}

TEST(UpdateAction, ReadsTheFirstObjectStrictly) {
  const std::string oid(64, 'a');
  const auto answer = [&](const json::Value& object) {
    // The second object's oid does not match, so an accepted answer shows that it was not held
    // against the first.
    return json::Value{{"objects", json::Value::array({object, json::Value{{"oid", "other"}}})}};
  };
  const auto object = [&](const json::Value& extra) {
    json::Value value{{"oid", oid},
                      {"size", 2048},
                      {"actions", {{"download", {{"href", "https://lfs.modelscope.cn/o"}}}}}};
    // update() replaces top-level members whole: an extra "actions" takes the place of the default
    // one, href included, so with_header() has to pass both href and header. object({}) gives the
    // base unchanged.
    if (extra.is_object()) value.update(extra);
    return value;
  };
  const auto with_header = [&](const std::string& href, const json::Value& header) {
    return object({{"actions", {{"download", {{"href", href}, {"header", header}}}}}});
  };
  struct Case {
    std::string label;
    json::Value value;
    bool ok;
    std::optional<std::string> authorization;
  };
  // A null error or null Authorization counts as absent. The cdn address lies in the hub's domain
  // and passes without Authorization, but is refused with one because it is not hub_lfs_host. Of
  // two spellings of the name the first in byte order wins: 'A' is 65 and 'a' is 97, so
  // AUTHORIZATION comes first.
  const Case cases[] = {
      {"plain", answer(object({})), true, std::nullopt},
      {"upper-case oid", answer(object({{"oid", std::string(64, 'A')}})), false, std::nullopt},
      {"other size", answer(object({{"size", 2049}})), false, std::nullopt},
      {"size as text", answer(object({{"size", "2048"}})), false, std::nullopt},
      {"error", answer(object({{"error", {{"code", 404}}}})), false, std::nullopt},
      {"null error", answer(object({{"error", nullptr}})), true, std::nullopt},
      {"no objects", json::Value{{"objects", json::Value::array()}}, false, std::nullopt},
      {"not an array", json::Value{{"objects", object({})}}, false, std::nullopt},
      {"untrusted href",
       answer(object({{"actions", {{"download", {{"href", "https://evil.example/o"}}}}}})), false,
       std::nullopt},
      {"authorization",
       answer(with_header("https://lfs.modelscope.cn/o", {{"Authorization", "Bearer t"}})), true,
       "Bearer t"},
      {"first name in byte order",
       answer(with_header("https://lfs.modelscope.cn/o",
                          {{"authorization", "second"}, {"AUTHORIZATION", "first"}})),
       true, "first"},
      {"null authorization",
       answer(with_header("https://lfs.modelscope.cn/o", {{"Authorization", nullptr}})), true,
       std::nullopt},
      {"authorization elsewhere",
       answer(with_header("https://cdn.modelscope.cn/o", {{"Authorization", "Bearer t"}})), false,
       std::nullopt},
      {"no authorization elsewhere",
       answer(with_header("https://cdn.modelscope.cn/o", {{"X-Other", "v"}})), true, std::nullopt},
      {"line break",
       answer(with_header("https://lfs.modelscope.cn/o", {{"Authorization", "a\r\nb"}})), false,
       std::nullopt},
      {"not text", answer(with_header("https://lfs.modelscope.cn/o", {{"Authorization", 7}})),
       false, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto found = update::action(hub(), c.value, oid, 2048);
    ASSERT_EQ(found.ok(), c.ok) << c.label;
    if (!found) {
      EXPECT_EQ(found.error(), "无法读取魔搭安装包，请重新检查更新") << c.label;
      continue;
    }
    EXPECT_EQ(found->authorization, c.authorization) << c.label;
  }
}

TEST(ReleaseNotes, KeepsShortPlainLines) {
  const std::string checksum(64, 'F');
  struct Case {
    std::string label;
    std::optional<std::string> body;
    std::string notes;
  };
  // A heading holding SHA, 校验 or 下载 ends the notes. The space in "下 载" makes it an ordinary
  // heading, which is dropped while the text after it stays.
  const Case cases[] = {
      {"none", std::nullopt, ""},
      {"bullets", "## 更新\r\n- **Fixed** `crash`\n* 新增\n", "• Fixed crash\n• 新增"},
      {"stops at SHA", "- a\n## SHA256\n- b", "• a"},
      {"stops at 校验", "- a\n### 文件校验\n- b", "• a"},
      {"stops at 下载", "- a\n# 下载地址\n- b", "• a"},
      {"other heading", "# 下 载\n- a", "• a"},
      {"code and tables", "```\ncode\n```\n| a | b |\n---\ntext", "text"},
      {"checksum line", checksum + "  Tavelo.dmg\nkept " + checksum.substr(1),
       "kept " + checksum.substr(1)},
      {"trimmed", "  　padded　  \n\n", "padded"},
  };
  for (const Case& c : cases) EXPECT_EQ(update::release_notes(c.body), c.notes) << c.label;

  std::string long_body;
  for (int i = 0; i < 200; ++i) long_body += std::string(100, 'x') + "\n";
  const std::string notes = update::release_notes(long_body);
  // 81 lines of 100 characters with 80 line breaks between them make 8100 + 80 = 8180. An 82nd
  // line would bring 8281, so the cut falls after a whole line.
  EXPECT_EQ(notes.size(), 8180u);
}

}  // namespace
