// The project panel's usage guide, AI explanation and release brief, and the catalog details'
// alternatives reference, end to end: the real window (tavelo-e2e) on the built-in catalog with
// the code host served by the loopback fakes and no model configured.

#include <gtest/gtest.h>

#include <string>

#include "fakes/answers.h"
#include "fakes/chat.h"
#include "json/strict.h"
#include "view_fixture.h"

namespace {

using hosttest::Json;

// Both prefixes end in a slash, so a repository's "owner/name" is appended directly.
const std::string api = "https://api.github.com/repos/";
const std::string raw = "https://raw.githubusercontent.com/";
using testkit::json_type;

// Shared steps for the tests below: serve sets up the code host and has to run before the details
// are opened, open_details drives the search box, and texts reads back what the page shows.
class BriefInterface : public hosttest::Views {
 protected:
  // Serves a catalog project's latest release and README.
  void serve(const std::string& repo, const std::string& tag, const std::string& file,
             const std::string& notes, const std::string& readme) {
    // For FreeCAD/FreeCAD the path becomes /repos/FreeCAD/FreeCAD/releases/latest. The route is
    // spelled with the repository exactly as passed in.
    https_.route(api + repo + "/releases/latest",
                 fakes::answer(200, hosttest::hosted_release(repo, tag, file, notes), json_type));
    https_.route(raw + repo + "/HEAD/README.md", fakes::answer(200, readme));
  }

  // Opens the catalog details of a repository as a user does: its address pasted into the
  // search box, then Enter.
  bool open_details(const std::string& session, const std::string& repo, const std::string& title) {
    if (!type(session, "input[type=search]", "https://github.com/" + repo)) return false;
    // Enter is held back until the row offers this very repository; pressed earlier, it could act
    // on the search box before the pasted address was recognised.
    if (!shows(session, "document.querySelector('.open-project-row strong')?.textContent", repo)) {
      return false;
    }
    // U+E007 is WebDriver's code for the Enter key. The result of typing is not looked at, because
    // the heading awaited next decides whether the step worked.
    type(session, "input[type=search]", "\uE007");
    return shows(session, "document.querySelector('.details h2')?.textContent", title);
  }

  // The texts of the elements a selector finds, in page order.
  Json texts(const std::string& session, const std::string& css) {
    // Dumping the selector as JSON gives a quoted JavaScript string, so quotes inside a selector
    // cannot end the literal early.
    return evaluate(session, "[...document.querySelectorAll(" + Json(css).dump() +
                                 ")].map((e) => e.textContent)");
  }
};

TEST_F(BriefInterface, AProjectWithUsageStepsShowsItsGuideAndTheOfflineBriefs) {
  // The notes carry a heading, a list and bold marks so that the excerpt checked further down has
  // something to strip.
  serve("FreeCAD/FreeCAD", "1.1.3", "FreeCAD_1.1.3-macOS-arm64.dmg",
        "## Changes\n\n- Faster sketcher\n- Fixed **crash** on export\n",
        "# FreeCAD\n\nAn open-source parametric 3D modeler.\n");
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(open_details(session, "FreeCAD/FreeCAD", "FreeCAD"));
  // The tab names are joined into one string, which checks their number, order and wording in a
  // single wait.
  ASSERT_TRUE(shows(session,
                    "[...document.querySelectorAll('.details .info-tabs .tab')].map((t) => "
                    "t.textContent).join(',')",
                    "项目介绍,使用教程,更新日志,AI 解读"));

  ASSERT_TRUE(press(session, "使用教程", ".details"));
  // Waits for both paragraphs first, because the comparison after it reads the page just once.
  ASSERT_TRUE(shows(session, "document.querySelectorAll('.details .usage-steps p').length", 2));
  EXPECT_EQ(texts(session, ".details .usage-steps p"),
            Json::array({"Tavelo · 快速上手",
                         "新建文档，切换到零件设计工作台，创建实体并选择一个平面绘制草图。先画一个"
                         "闭合矩形，标注边长，关闭草图后使用凸台工具拉伸成实体。"}));
  check_looks(session, "brief-guide");

  ASSERT_TRUE(press(session, "AI 解读", ".details"));
  ASSERT_TRUE(shows(session, "document.querySelector('.details .project-brief h4')?.textContent",
                    "项目速览"));
  // The child selector takes hints placed directly in the brief and passes over any nested deeper.
  // With no model configured, this one sentence has to be there.
  EXPECT_EQ(texts(session, ".details .project-brief > .hint"),
            Json::array({"离线模式未调用模型。可在模型设置中启用 README 解读。"}));
  EXPECT_EQ(texts(session, ".details .project-brief .doc-source"),
            Json::array({"来自 Tavelo 本地目录与使用指南"}));
  EXPECT_EQ(evaluate(session,
                     "document.querySelector('.details .brief-facts dt:first-child')"
                     "?.textContent"),
            "主要用途");
  // No model: no review panel, nothing sent anywhere.
  EXPECT_EQ(evaluate(session, "document.querySelectorAll('.details .review-panel').length"), 0);
  check_looks(session, "brief-project");

  ASSERT_TRUE(press(session, "更新日志", ".details"));
  // Both briefs use the same heading element, so the changed text is what tells that the release
  // brief has replaced the project brief. The reads below would otherwise hit the old one.
  ASSERT_TRUE(shows(session, "document.querySelector('.details .project-brief h4')?.textContent",
                    "更新摘要"));
  EXPECT_EQ(texts(session, ".details .project-brief .doc-source"),
            Json::array({"GitHub Releases · 1.1.3 · 原文摘录"}));
  // The two list items remain: "## Changes" is left out and "Fixed **crash** on export" loses its
  // marks.
  EXPECT_EQ(texts(session, ".details .brief-lines li"),
            Json::array({"Faster sketcher", "Fixed crash on export"}));
  EXPECT_EQ(texts(session, ".details .project-brief > .hint"),
            Json::array({"离线模式未调用模型。可在模型设置中启用中文更新摘要。"}));
  check_looks(session, "brief-notes");
  end_session(session);
}

TEST_F(BriefInterface, PeaZipShowsItsAlternativesReference) {
  serve("peazip/PeaZip", "11.2.0", "peazip-11.2.0.DARWIN.aarch64.dmg", "- Updated 7-Zip",
        "# PeaZip\n\nFree file archiver.\n");
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(open_details(session, "peazip/PeaZip", "PeaZip"));
  // Kept as a JavaScript expression that each check extends with its own property or query.
  const char* box = "document.querySelector('.details .alternative-info')";
  // The optional chaining is needed while the box does not exist yet. Once this wait has passed,
  // the later expressions can use the box directly.
  ASSERT_TRUE(shows(session, std::string(box) + "?.querySelector('summary').textContent",
                    "替代参考 · WinRAR / WinZip"));
  // The reference starts folded; clicking its summary is what sets open to true.
  EXPECT_EQ(evaluate(session, std::string(box) + ".open"), false);
  check_looks(session, "brief-alternative-closed");
  ASSERT_TRUE(click(session, ".details .alternative-info summary"));
  ASSERT_TRUE(shows(session, std::string(box) + ".open", true));
  EXPECT_EQ(evaluate(session, std::string(box) + ".querySelector('.hint').textContent"),
            "简体中文 · 上手难度 · 较容易");
  EXPECT_EQ(texts(session, ".details .alternative-info dd"),
            Json::array({"批量解压 RAR、ZIP 等归档，也能创建 7Z 和 ZIP 压缩包。",
                         "内置工具可解压 RAR。需要新建 RAR 时，请先确认对方能否改收 ZIP 或 7Z。"}));
  check_looks(session, "brief-alternative");
  end_session(session);
}

// With a custom model the project brief asks before sending, sends the item's input once and
// shows the answer as plain text: marks, tags and a link stay characters.
TEST_F(BriefInterface, WithAModelTheBriefAsksThenShowsTheAnswerAsPlainText) {
  const std::string service = "https://ai.example/v1/chat/completions";
  const std::string key = "sk-brief-7d21";
  // One sample each of Markdown bold, an HTML tag and a link. If any were rendered, its marks
  // would vanish from the text content and the comparison with this string would fail.
  const std::string answer = "**FreeCAD** 是<b>参数化</b>建模软件。[官网](www.freecad.org)";
  https_.route(service, fakes::chat(answer));
  serve("FreeCAD/FreeCAD", "1.1.3", "FreeCAD_1.1.3-macOS-arm64.dmg", "- Faster sketcher",
        "# FreeCAD\n\nAn open-source parametric 3D modeler.\n");
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(open_details(session, "FreeCAD/FreeCAD", "FreeCAD"));
  ASSERT_TRUE(press(session, "AI 解读", ".details"));
  ASSERT_TRUE(press(session, "模型设置", ".project-brief"));
  choose_custom(session, service, key);
  // A fatal assertion inside a helper returns from the helper alone, so the test has to stop
  // itself here.
  if (HasFatalFailure()) return;
  ASSERT_TRUE(
      shows(session, "document.querySelector('.model-settings [type=submit]')?.disabled", false));
  ASSERT_TRUE(click(session, ".model-settings [type=submit]"));
  ASSERT_TRUE(shows(session, "document.querySelector('.model-settings') === null", true));

  // The details stay open on their tab; the panel waits for consent.
  ASSERT_TRUE(shows(session,
                    "document.querySelector('.details .project-brief .review-panel h2')"
                    "?.textContent",
                    "AI 项目解读"));
  // The input in its key order, as the model receives it.
  const std::string input = R"({"task":"project","repo":"FreeCAD/FreeCAD","title":"FreeCAD",)"
                            R"("text":"# FreeCAD\n\nAn open-source parametric 3D modeler.\n"})";
  // Compared as parsed JSON, so the layout of the preview does not matter. The key order is
  // checked later, on the request itself.
  EXPECT_EQ(
      evaluate(session, "JSON.parse(document.querySelector('.review-input pre').textContent)"),
      Json::parse(input));
  // With a model chosen, the offline hint must be gone.
  EXPECT_EQ(
      evaluate(session, "document.querySelectorAll('.details .project-brief > .hint').length"), 0);
  check_looks(session, "brief-consent");
  // The consent panel is already on screen at this point, so a request to the model's host would
  // mean the input had left before the user agreed.
  for (const auto& seen : https_.requests()) EXPECT_NE(seen.host, "ai.example");

  ASSERT_TRUE(press(session, "确认发送并解读项目", ".project-brief"));
  ASSERT_TRUE(
      shows(session, "document.querySelector('.details .review-answer')?.textContent", answer));
  // Counts element children; plain text is a text node and gives 0.
  EXPECT_EQ(evaluate(session, "document.querySelector('.details .review-answer').children.length"),
            0);
  EXPECT_EQ(evaluate(session,
                     "document.querySelectorAll('.details .project-brief a, "
                     ".details .project-brief b, .details .project-brief strong').length"),
            0);
  int asked = 0;
  for (const auto& seen : https_.requests()) {
    if (seen.host != "ai.example") continue;
    ++asked;
    EXPECT_EQ(seen.header("Authorization"), "Bearer " + key);
    const Json body = Json::parse(seen.body, nullptr, false);
    // The second message's content is a string holding JSON, so this comparison is exact: a
    // different key order or spacing would fail it, unlike the check of the preview.
    EXPECT_EQ(body["messages"][1]["content"], input) << seen.body;
  }
  // One press, one request: a repeated send would make this 2.
  EXPECT_EQ(asked, 1);
  check_looks(session, "brief-answer");
  end_session(session);
}

}  // namespace
