// The monthly view and the model settings end to end: the real window (tavelo-e2e) on the
// built-in issues, with the publication's repository and a user's AI service served by the
// loopback fakes.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fakes/answers.h"
#include "fakes/chat.h"
#include "fakes/fake_host.h"
#include "json/strict.h"
#include "support/files.h"
#include "view_fixture.h"

namespace {

namespace fs = std::filesystem;
using hosttest::Json;
using hosttest::wait_for;

const std::string publication =
    "https://raw.githubusercontent.com/521xueweihan/HelloGitHub/master/";

class MonthlyInterface : public hosttest::Views {};

// Offline at first: the built-in issue with the warning, the reader's local excerpt; then the
// publication answers and the reader's retry shows the issue's own text.
TEST_F(MonthlyInterface, TheBuiltInIssueShowsOfflineAndItsReaderRecovers) {
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(press(session, "每月精选", "nav"));
  ASSERT_TRUE(shows(session, "document.querySelector('main h1')?.firstChild.textContent",
                    "HelloGitHub 每月精选 "));
  EXPECT_TRUE(shows(session, "document.querySelector('.monthly-warning')?.textContent",
                    "更新失败，正在显示本地月刊"));
  EXPECT_TRUE(shows(session, "document.querySelector('select[aria-label=月刊期号]').value", "128"));
  EXPECT_TRUE(shows(session, "document.querySelector('.toast') === null", true));
  check_looks(session, "monthly");

  ASSERT_TRUE(press(session, "阅读原文", "main"));
  ASSERT_TRUE(shows(session, "document.querySelector('.issue-reader [role=alert]')?.textContent",
                    "暂时无法读取月刊原文，已显示本地摘录。重试"));
  EXPECT_TRUE(shows(session, "document.querySelectorAll('.issue-excerpt li').length > 0", true));
  check_looks(session, "reader-excerpt");

  https_.route(publication + "content/HelloGitHub128.md",
               fakes::answer(200, testkit::read_file(fs::path(TAVELO_SOURCE_DIR) / "tests" /
                                                     "host" / "fixtures" / "HelloGitHub128.md")));
  ASSERT_TRUE(press(session, "重试", ".issue-reader"));
  ASSERT_TRUE(shows(session,
                    "document.querySelector('.issue-reader .reader-body > .hint')?.textContent",
                    "月刊原文"));
  EXPECT_TRUE(
      shows(session, "document.querySelectorAll('.issue-reader .prose h3').length > 0", true));
  check_looks(session, "reader");
  ASSERT_TRUE(click(session, ".issue-reader .reader-head button[aria-label=关闭]"));
  ASSERT_TRUE(shows(session, "document.querySelector('.issue-reader') === null", true));

  // A project outside the catalog opens the project dialog.
  script(session,
         "const list = document.querySelector('select[aria-label=月刊期号]'); list.value = '127'; "
         "list.dispatchEvent(new Event('change', { bubbles: true })); arguments[0](true)");
  ASSERT_TRUE(shows(session,
                    "(() => { const tile = document.querySelector(\"main "
                    "button[aria-label='查看项目 eternity4719/HowToLiveBetter']\"); tile?.click(); "
                    "return !!tile; })()",
                    true));
  ASSERT_TRUE(shows(session, "document.querySelector('.project-dialog') !== null", true));
  EXPECT_TRUE(shows(session, "document.querySelector('.issue-panel h3')?.textContent",
                    "HelloGitHub 第 127 期"));
  check_looks(session, "project");
  end_session(session);
}

// The alternatives view on the built-in catalog: the scenarios whose options it holds under the
// table's own licence, each with its fit and limit texts.
TEST_F(MonthlyInterface, TheAlternativesViewListsTheCatalogsOptions) {
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(press(session, "开源替代", "nav"));
  ASSERT_TRUE(shows(session, "document.querySelectorAll('.option-card').length > 0", true));
  EXPECT_TRUE(shows(session,
                    "[...document.querySelectorAll('.scenario-list .scenario strong')]"
                    ".map((title) => title.textContent).join('|')",
                    "屏幕录制|剪贴板历史|压缩与解压|Mac 虚拟机"));
  EXPECT_TRUE(shows(session,
                    "[...document.querySelectorAll('.option-card h3')]"
                    ".map((title) => title.textContent).join('|')",
                    "OBS Studio|Kap"));
  check_looks(session, "alternatives");
  end_session(session);
}

// A custom provider: the connection test reaches the service once with the key, the key is
// kept nowhere (files, library, the program's output), and after a restart the provider is
// "offline" again.
TEST_F(MonthlyInterface, AConnectionTestUsesTheKeyOnceAndKeepsItNowhere) {
  const std::string key = "sk-e2e-7f3a9c";
  https_.route("https://ai.example/v1/chat/completions",
               fakes::chat("Tavelo 是一个开源应用目录。"));
  std::string session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(press(session, "设置", "nav"));
  ASSERT_TRUE(press(session, "模型设置", "main"));
  ASSERT_TRUE(shows(session, "document.querySelector('.model-settings') !== null", true));
  check_looks(session, "model-settings-offline");
  choose_custom(session, "https://ai.example/v1/chat/completions", key);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(press(session, "测试连接", ".model-settings"));
  EXPECT_TRUE(shows(session, "document.querySelector('.model-status')?.textContent",
                    "连接成功，模型已返回内容。"));
  check_looks(session, "model-settings-custom");
  int seen = 0;
  for (const auto& request : https_.requests()) {
    if (request.host != "ai.example") continue;
    ++seen;
    EXPECT_EQ(request.header("Authorization"), "Bearer " + key);
    EXPECT_NE(request.body.find(std::string(TAVELO_UPDATE_OWNER) + "/Tavelo"), std::string::npos);
  }
  EXPECT_EQ(seen, 1);
  ASSERT_TRUE(press(session, "保存设置", ".model-settings"));
  EXPECT_TRUE(shows(session, "document.querySelector('#assistant-title + .hint')?.textContent",
                    "自定义接口 · 关闭后清除本次配置和解读缓存。"));
  // The page's console reaches the program's output, which never holds the key.
  script(session, "console.log('console-check-5d1e'); arguments[0](true)");
  EXPECT_TRUE(wait_for([&] { return output().find("console-check-5d1e") != std::string::npos; }));
  end_session(session, data_ / "library.db");

  for (const auto& entry : fs::recursive_directory_iterator(home_.path())) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(testkit::read_file(entry.path()).find(key), std::string::npos) << entry.path();
  }
  EXPECT_EQ(output().find(key), std::string::npos);
  session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(press(session, "设置", "nav"));
  EXPECT_TRUE(shows(session, "document.querySelector('#assistant-title + .hint')?.textContent",
                    "不使用模型 · 关闭后清除本次配置和解读缓存。"));
  end_session(session, data_ / "library.db");
}

}  // namespace
