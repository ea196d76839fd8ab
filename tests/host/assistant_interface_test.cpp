// The assistant view end to end: the real window (tavelo-e2e) with a custom AI service and the
// code host's repository search served by the loopback fakes.

#include <gtest/gtest.h>

#include <string>

#include "fakes/answers.h"
#include "fakes/chat.h"
#include "fakes/code_host_api.h"
#include "fakes/fake_host.h"
#include "json/strict.h"
#include "view_fixture.h"

namespace {

using hosttest::Json;

const std::string service = "https://ai.example/v1/chat/completions";
const std::string key = "sk-assistant-51c0";

Json repository(const std::string& full_name, const std::string& description) {
  return Json{{"full_name", full_name},  {"description", description},
              {"language", "C++"},       {"stargazers_count", 64000},
              {"topics", {"recording"}}, {"pushed_at", "2026-12-01T08:00:00Z"},
              {"archived", false}};
}

class AssistantInterface : public hosttest::Views {
 protected:
  void SetUp() override {
    Views::SetUp();
    if (HasFatalFailure()) return;
    const Json found{
        {"total_count", 3},
        {"items",
         {repository("obsproject/obs-studio", "Live streaming and recording"),
          repository("CapSoftware/Cap", "Screen recording"), repository("some/recorder", "")}}};
    https_.route("https://api.github.com/search/repositories", fakes::answer(200, found.dump()));
  }

  // Opens the assistant view with the custom service chosen and saved.
  void open_assistant(const std::string& session) {
    ASSERT_TRUE(press(session, "AI 助手", "nav"));
    ASSERT_TRUE(shows(session, "document.querySelector('main h1')?.textContent", "AI 助手"));
    ASSERT_TRUE(press(session, "模型设置", "main"));
    choose_custom(session, service, key);
    if (HasFatalFailure()) return;
    // Clicked once it may be: the click closes the dialog, so it is never retried.
    ASSERT_TRUE(
        shows(session, "document.querySelector('.model-settings [type=submit]')?.disabled", false))
        << evaluate(session, "document.querySelector('.model-status')?.textContent").dump();
    ASSERT_TRUE(click(session, ".model-settings [type=submit]"));
    ASSERT_TRUE(shows(session, "document.querySelector('.model-settings') === null", true));
  }

  // Sends a need and waits until the search has ended.
  void ask(const std::string& session, const std::string& need) {
    ASSERT_TRUE(type(session, "textarea[aria-label=描述需求]", need));
    ASSERT_TRUE(
        shows(session, "document.querySelector('.need-actions .primary')?.disabled", false));
    ASSERT_TRUE(click(session, ".need-actions .primary"));
    ASSERT_TRUE(shows(session,
                      "document.querySelector('.online-search') !== null && "
                      "document.querySelector('.online-search [role=status]') === null",
                      true));
  }

  Json cards(const std::string& session) {
    return evaluate(session,
                    "[...document.querySelectorAll('.online-search .repo-name')]"
                    ".map((name) => name.textContent)");
  }

  std::vector<fakes::Seen> model_requests() {
    std::vector<fakes::Seen> seen;
    for (const auto& request : https_.requests()) {
      if (request.host == "ai.example") seen.push_back(request);
    }
    return seen;
  }
};

// A Chinese need: the model's search words go to the code host, and two of the results come
// back as recommendations with their reasons; all results stay one click away.
TEST_F(AssistantInterface, AModelSearchShowsTheTwoPicksOfItsAnswer) {
  https_.route(
      service,
      fakes::in_turn({fakes::chat("screen recorder"),
                      fakes::chat(R"({"matches":[)"
                                  R"({"id":"CapSoftware/Cap","reason":"开源录屏，界面简单"},)"
                                  R"({"id":"obsproject/obs-studio","reason":"功能全面"}]})")}));
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(press(session, "AI 助手", "nav"));
  ASSERT_TRUE(shows(session, "document.querySelector('.help-cards') !== null", true));
  check_looks(session, "assistant-offline");
  open_assistant(session);
  if (HasFatalFailure()) return;
  ask(session, "我想录制教学视频");
  if (HasFatalFailure()) return;

  EXPECT_EQ(text_of(session, ".online-head h2"), "AI 推荐 2 个项目");
  EXPECT_EQ(cards(session), Json::array({"CapSoftware/Cap", "obsproject/obs-studio"}));
  EXPECT_EQ(evaluate(session,
                     "[...document.querySelectorAll('.repo-reason')].map((r) => "
                     "r.textContent)"),
            Json::array({"开源录屏，界面简单", "功能全面"}));
  const auto seen = model_requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].header("Authorization"), "Bearer " + key);
  EXPECT_NE(seen[0].body.find(R"(\"task\":\"keywords\")"), std::string::npos);
  EXPECT_NE(seen[1].body.find(R"(\"task\":\"search\")"), std::string::npos);
  int searches = 0;
  for (const auto& request : https_.requests()) {
    // The star chart's refresh asks with "repo:" qualifiers; the assistant's search has none.
    if (request.host != "api.github.com" || !request.target.starts_with("/search/repositories") ||
        request.target.find("repo%3A") != std::string::npos)
      continue;
    ++searches;
    EXPECT_NE(request.target.find("screen"), std::string::npos) << request.target;
  }
  EXPECT_EQ(searches, 1);
  check_looks(session, "assistant-picks");

  ASSERT_TRUE(press(session, "查看全部 3 个候选", ".online-search"));
  EXPECT_EQ(cards(session),
            Json::array({"obsproject/obs-studio", "CapSoftware/Cap", "some/recorder"}));
  end_session(session);
}

// An answer naming a repository that was not offered: the core refuses it, its message shows
// and the plain results stay listed.
TEST_F(AssistantInterface, ARefusedAnswerKeepsThePlainResults) {
  https_.route(service, fakes::chat(R"({"matches":[{"id":"other/tool","reason":"不在候选中"}]})"));
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  open_assistant(session);
  if (HasFatalFailure()) return;
  ask(session, "screen recorder");
  if (HasFatalFailure()) return;

  EXPECT_EQ(text_of(session, ".online-search [role=alert]"),
            "AI 返回的内容不完整或不符合要求，请重试");
  EXPECT_EQ(text_of(session, ".online-head h2"), "GitHub 搜索结果 3 个项目");
  EXPECT_EQ(cards(session),
            Json::array({"obsproject/obs-studio", "CapSoftware/Cap", "some/recorder"}));
  EXPECT_EQ(model_requests().size(), 1u);
  check_looks(session, "assistant-refused");
  end_session(session);
  EXPECT_EQ(output().find(key), std::string::npos);
}

}  // namespace
