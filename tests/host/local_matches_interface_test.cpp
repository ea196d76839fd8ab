// The local match of the assistant view end to end: the real window (tavelo-e2e) on the
// built-in catalog, without a model and with a custom AI service served by the loopback fake.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fakes/chat.h"
#include "fakes/fake_host.h"
#include "support/files.h"
#include "view_fixture.h"

namespace {

namespace fs = std::filesystem;
using hosttest::Json;

const std::string service = "https://ai.example/v1/chat/completions";

class LocalMatchesInterface : public hosttest::Views {
 protected:
  // Types a need into the assistant view (once its module has loaded) and asks the local catalog.
  void find_locally(const std::string& session, const std::string& need) {
    ASSERT_TRUE(
        shows(session, "document.querySelector('textarea[aria-label=描述需求]') !== null", true));
    ASSERT_TRUE(type(session, "textarea[aria-label=描述需求]", need));
    ASSERT_TRUE(press(session, "查找本地目录", "main"));
    ASSERT_TRUE(
        shows(session, "document.querySelector('.local-matches, main .empty') !== null", true));
  }

  Json rows(const std::string& session) {
    return evaluate(session,
                    "[...document.querySelectorAll('.local-row')].map((row) => "
                    "[row.querySelector('.local-open small').textContent, "
                    "row.querySelector('.local-reason').textContent])");
  }

  int model_requests() {
    int count = 0;
    for (const auto& request : https_.requests()) count += request.host == "ai.example";
    return count;
  }
};

// Without a model: an everyday need finds the built-in catalog's screen recorders, each with
// its reason, and nothing leaves the machine.
TEST_F(LocalMatchesInterface, ANeedFindsTheBuiltInCatalogsRecorders) {
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(press(session, "AI 助手", "nav"));
  find_locally(session, "我想录制教学视频");
  if (HasFatalFailure()) return;

  // The scenario's options come first (ranked by the scenario that 录屏 names), each with its
  // fit text; other recorders of the catalog follow.
  const Json found = rows(session);
  ASSERT_GE(found.size(), 2u) << found.dump();
  EXPECT_EQ(text_of(session, ".local-head h2"), "本地匹配 " + std::to_string(found.size()) + " 款");
  EXPECT_EQ(text_of(session, ".local-head .hint"), "macOS · 当前目录");
  const Json pairs = Json::parse(testkit::read_file(fs::path(TAVELO_SOURCE_DIR) / "ui" / "src" /
                                                    "data" / "alternativePairs.json"));
  EXPECT_EQ(found[0],
            Json::array({"obsproject/obs-studio", pairs["obsproject/obs-studio"]["fit"]}));
  EXPECT_EQ(found[1], Json::array({"wulkano/kap", pairs["wulkano/kap"]["fit"]}));
  for (const auto& row : found) EXPECT_FALSE(row[1].get<std::string>().empty()) << row.dump();
  EXPECT_EQ(evaluate(session, "document.querySelector('.review-panel') === null"), true);
  check_looks(session, "local-matches");

  ASSERT_TRUE(click(session, "button[aria-label=清空需求]"));
  ASSERT_TRUE(type(session, "textarea[aria-label=描述需求]", "不需要找任何东西"));
  ASSERT_TRUE(press(session, "查找本地目录", "main"));
  EXPECT_TRUE(shows(session, "document.querySelector('main .empty h2')?.textContent",
                    "当前目录没有匹配项"));
  check_looks(session, "local-matches-empty");
  // Only the star chart's own search (repositories named by "repo:") reached the code host.
  for (const auto& request : https_.requests()) {
    EXPECT_NE(request.host, "ai.example");
    if (request.target.starts_with("/search/repositories")) {
      EXPECT_NE(request.target.find("repo%3A"), std::string::npos) << request.target;
    }
  }
  end_session(session);
}

// With a model: the review panel asks first, then the model's pick replaces the list until the
// user returns to the local results.
TEST_F(LocalMatchesInterface, TheModelPicksAmongTheLocalResults) {
  https_.route(
      service,
      fakes::chat(R"({"matches":[{"id":"wulkano/kap","reason":"轻量录屏，适合短教程"}]})"));
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(press(session, "AI 助手", "nav"));
  ASSERT_TRUE(press(session, "模型设置", "main"));
  choose_custom(session, service, "sk-local-7f");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(press(session, "保存设置", ".model-settings"));
  ASSERT_TRUE(shows(session, "document.querySelector('.model-settings') === null", true));
  find_locally(session, "我想录制教学视频");
  if (HasFatalFailure()) return;

  const std::string local = text_of(session, ".local-head h2");
  EXPECT_EQ(text_of(session, ".review-panel h2"), "AI 精选");
  EXPECT_EQ(model_requests(), 0);
  check_looks(session, "local-matches-review");
  ASSERT_TRUE(press(session, "确认发送并筛选推荐", ".review-panel"));
  ASSERT_TRUE(
      shows(session, "document.querySelector('.local-head h2')?.textContent", "AI 精选 1 款"));
  EXPECT_EQ(rows(session), Json::array({Json::array({"wulkano/kap", "轻量录屏，适合短教程"})}));
  EXPECT_EQ(text_of(session, ".local-matches > .hint"),
            "tavelo-free 生成了推荐理由，请在详情中核实。");
  EXPECT_EQ(evaluate(session, "document.querySelector('.review-panel') === null"), true);
  EXPECT_EQ(model_requests(), 1);
  check_looks(session, "local-matches-picks");

  ASSERT_TRUE(press(session, "查看本地结果", ".local-head"));
  EXPECT_TRUE(shows(session, "document.querySelector('.local-head h2')?.textContent", local));
  end_session(session);
}

}  // namespace
