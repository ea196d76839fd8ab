/*
 * Checks how the Markdown of a monthly issue becomes a list of projects, and how issue numbers are
 * picked out of a README. The ParseIssue tests build their text in memory, mostly by wrapping a
 * body with document(), and pass it to parse_issue with the asked number and the Addresses that
 * decide which links count. They then compare the projects or the exact error text. The
 * LatestNumbers test gives latest_numbers a fixture file and hand-made links. Mind the tables: an
 * empty error means success in the first, while an empty number list means failure in the last.
 */
#include "monthly/parse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Built from default Endpoints, which the literal links below have to match; a link to a host
// outside them yields no project.
const monthly::Addresses addresses{Endpoints{}};
const std::string click = "https://hellogithub.com/periodical/statistics/click?target=";

// Puts the body between the two marks parse_issue insists on, the numbered heading and the 声明
// line. The newline before the declaration keeps it at a line start even if the body does not end
// with one.
std::string document(std::uint32_t number, const std::string& body) {
  return "# 《HelloGitHub》第 " + std::to_string(number) + " 期\n> 兴趣是最好的老师\n\n" + body +
         "\n## 声明\n本作品采用许可协议。\n";
}

// Counts copies of the piece, not bytes or characters: five ideographs taken 34 times make 170
// code points.
std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Holds two sentences after the colon, so the expected summary also proves the cut after the first
// one.
const std::string one_project =
    "### C 项目\n1、[wireshark](" + click +
    "https://github.com/wireshark/wireshark)：跨平台的网络抓包分析工具。这是一款工具。\n";

TEST(ParseIssue, JudgesTheWholeDocument) {
  struct Case {
    std::string name;
    std::string text;
    std::string error;  // empty when the issue parses
  };
  // Kept apart from document() so that cases can put text before the heading or leave the
  // declaration out.
  const std::string heading = "# 《HelloGitHub》第 128 期";
  const std::string rest = "\n" + one_project + "## 声明\n";
  // The asked number is 128 throughout. 1280 guards against comparing only the leading digits.
  // Spaces, tabs, blank lines and U+3000 may precede the heading, but a byte-order mark may not.
  // Both 赞助 and 声明 end the part that is searched for projects. A single invalid byte fails the
  // whole document, even after a valid project line.
  const std::vector<Case> cases = {
      {"well formed", document(128, one_project), ""},
      {"blank lines and spaces before the heading", "\n\n \t" + heading + rest, ""},
      {"ideographic space before the heading", "\u3000" + heading + rest, ""},
      {"another issue", document(127, one_project), "HelloGitHub 期号不匹配"},
      {"a number that begins with the asked one", document(1280, one_project),
       "HelloGitHub 期号不匹配"},
      {"byte-order mark before the heading", "\ufeff" + heading + rest, "HelloGitHub 期号不匹配"},
      {"heading not at the start", "前言\n" + heading + rest, "HelloGitHub 期号不匹配"},
      {"no declaration", heading + "\n" + one_project, "HelloGitHub 月刊不完整"},
      {"declaration not at a line start", heading + "\n" + one_project + " ## 声明\n",
       "HelloGitHub 月刊不完整"},
      {"project lines only after the declaration", heading + "\n## 声明\n" + one_project,
       "HelloGitHub 项目或简介不完整"},
      {"project lines only after the sponsors", document(128, "## 赞助\n" + one_project),
       "HelloGitHub 项目或简介不完整"},
      {"no project line", document(128, "### C 项目\n正文。\n"), "HelloGitHub 项目或简介不完整"},
      {"summary without ideographs",
       document(128, "1、[x](https://github.com/owner/x)：Terminal tool。\n"),
       "HelloGitHub 项目或简介不完整"},
      {"not UTF-8", document(128, one_project + "\xff\n"), "HelloGitHub 月刊不完整"},
  };
  for (const auto& c : cases) {
    auto issue = monthly::parse_issue(128, c.text, addresses);
    // Success counts as an empty string, so one comparison covers both outcomes and an unwanted
    // success shows up against the error it should have been.
    EXPECT_EQ(issue.ok() ? std::string() : issue.error(), c.error) << c.name;
    if (issue.ok()) {
      EXPECT_EQ(issue->number, 128u);
      EXPECT_EQ(issue->projects,
                (std::vector<Project>{{"wireshark/wireshark", "C", "跨平台的网络抓包分析工具。"}}))
          << c.name;
    }
  }
}

TEST(ParseIssue, ReadsProjectLinesUnderTheirHeadings) {
  const std::string long_text = repeated("很长的介绍", 34);  // 170 code points, no full stop
  // Longer than the 40 copies expected for owner/p and owner/q, which shows that categories are
  // cut as well as summaries.
  const std::string long_category = repeated("类", 45);
  const std::string body =
      "1、[first](https://github.com/early/bird)：标题之前的项目。\n"
      "### C 项目\n"
      "2、[astroterm](" +
      click +
      "https://github.com/da-luce/astroterm)：终端里的天文馆。这是一款工具。\n"
      "3、[direct](https://github.com/Owner/Direct/)：直接链接的仓库\n"
      "4、[dup](https://github.com/owner/direct)：重复的仓库。\n"
      "### Go 项目\n"
      "5、[issues](https://github.com/owner/c/issues)：仓库下的路径。\n"
      "6、[user](https://github.com/someone)：用户主页。\n"
      "7、[gitlab](https://gitlab.com/owner/d)：别处的仓库。\n"
      "8、[click gitlab](" +
      click +
      "https://gitlab.com/owner/e)：别处的仓库。\n"
      "9、[web](https://github.com/owner/f)：第一句。第二句。\n"
      "x、[n](https://github.com/owner/g)：不是编号。\n"
      "-1、[n](https://github.com/owner/h)：负数编号。\n"
      "4294967296、[n](https://github.com/owner/i)：溢出的编号。\n"
      "+007、[plus](https://github.com/owner/j):：:冒号之后的介绍。\n"
      "10、[no link] https://github.com/owner/k ：没有链接。\n"
      "11、[open](https://github.com/owner/l：没有右括号。\n"
      "### \n"
      "12、[long](https://github.com/owner/m)：" +
      long_text +
      "。\n"
      "### 其它\n"
      "13、[other](https://github.com/owner/n)：  \u3000带空白的介绍\t\n"
      "### Rust 项目 项目\n"
      "14、[rust](https://github.com/owner/o)：锈。\n"
      "### " +
      long_category +
      " 项目\n"
      "15、[wide](https://github.com/owner/p)：很长的分类。\n"
      "   16、[indented](https://github.com/owner/q)：缩进的行。   \n"
      "## 赞助\n"
      "17、[sponsor](https://github.com/owner/r)：赞助之后的项目。\n";
  // Lines missing here were skipped without failing the issue. A project before any heading gets
  // 其它, and the empty "### " leaves Go in force for owner/m. owner/direct repeats Owner/Direct in
  // other letter case, so the first spelling stays. The number +007 is taken, while 4294967296 no
  // longer fits 32 bits and drops its line. The 32 copies for owner/m are 160 code points.
  const std::vector<Project> expected = {
      {"early/bird", "其它", "标题之前的项目。"},
      {"da-luce/astroterm", "C", "终端里的天文馆。"},
      {"Owner/Direct", "C", "直接链接的仓库"},
      {"owner/f", "Go", "第一句。"},
      {"owner/j", "Go", "冒号之后的介绍。"},
      {"owner/m", "Go", repeated("很长的介绍", 32)},
      {"owner/n", "其它", "带空白的介绍"},
      {"owner/o", "Rust", "锈。"},
      {"owner/p", repeated("类", 40), "很长的分类。"},
      {"owner/q", repeated("类", 40), "缩进的行。"},
  };
  // Both line endings must give the same projects, so no carriage return may stay behind in a
  // category or summary.
  for (const std::string& line_end : {std::string("\n"), std::string("\r\n")}) {
    std::string text = document(128, body);
    if (line_end != "\n") {
      std::string crlf;
      // Going byte by byte is enough: in UTF-8 a newline byte never occurs inside a longer
      // character.
      for (char c : text) crlf += c == '\n' ? line_end : std::string(1, c);
      text = crlf;
    }
    auto issue = monthly::parse_issue(128, text, addresses);
    ASSERT_TRUE(issue.ok()) << issue.error();
    EXPECT_EQ(issue->projects, expected) << (line_end == "\n" ? "LF" : "CRLF");
  }
}

TEST(ParseIssue, CutsSummariesAtTheFirstFullStopOrAt160CodePoints) {
  struct Case {
    std::string description;
    std::string summary;
  };
  // The full stop counts towards the 160: 159 characters and their stop are kept whole, while 160
  // characters lose theirs.
  const std::vector<Case> cases = {
      {"：第一句。第二句。", "第一句。"},
      {"：没有句号的介绍，全部保留", "没有句号的介绍，全部保留"},
      {"：" + repeated("字", 160) + "。", repeated("字", 160)},
      {"：" + repeated("字", 159) + "。后面", repeated("字", 159) + "。"},
      {"：" + repeated("字", 170) + "。", repeated("字", 160)},
      {"：" + repeated("字", 170), repeated("字", 160)},
      {": 半角冒号。", "半角冒号。"},
      {"：：两个冒号。", "两个冒号。"},
  };
  for (const auto& c : cases) {
    // Each description brings its own colon, because the kind and number of colons vary between
    // cases.
    auto issue = monthly::parse_issue(
        128, document(128, "### 其它\n1、[a](https://github.com/owner/a)" + c.description + "\n"),
        addresses);
    ASSERT_TRUE(issue.ok()) << c.description << ": " << issue.error();
    ASSERT_EQ(issue->projects.size(), 1u);
    EXPECT_EQ(issue->projects[0].summary, c.summary) << c.description;
  }
}

TEST(ParseIssue, ReadsOnlyLinksThroughTheConfiguredHosts) {
  Endpoints elsewhere;
  elsewhere.github_web = "https://code.example";
  elsewhere.hellogithub_web = "https://publication.example";
  // The heading and declaration still match, so the error can only come from the project line,
  // whose hosts are no longer the configured ones.
  auto issue = monthly::parse_issue(128, document(128, one_project), monthly::Addresses(elsewhere));
  ASSERT_FALSE(issue.ok());
  EXPECT_EQ(issue.error(), "HelloGitHub 项目或简介不完整");
}

// Opens in binary so that line endings arrive unchanged. A file that cannot be opened gives an
// empty string, which the caller has to check.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LatestNumbers, ReadsTheRunOfNewIssues) {
  // A page in the form of the publication's README: issues 128 down to 91 in its table.
  const std::string readme = read_text(TAVELO_SOURCE_DIR "/tests/monthly/fixtures/issue_list.md");
  ASSERT_FALSE(readme.empty());
  // Takes the number as text so that cases can pass malformed ones.
  const auto link = [](const std::string& number) {
    return "[第期](/content/HelloGitHub" + number + ".md) | ";
  };
  struct Case {
    std::string name;
    std::string text;
    std::uint32_t known;
    std::vector<std::uint32_t> numbers;  // empty when the list is incomplete
  };
  // A good result runs from the highest number found down to the known one, both included and
  // without gaps: 131, 129 and 128 lack 130, so the whole list is refused. Malformed numbers are
  // passed over instead of failing the list. 4294967295 is the last value of 32 bits; 4294967296
  // is ignored.
  const std::vector<Case> cases = {
      {"a README of the publication's form, nothing new", readme, 128, {128}},
      {"a README of the publication's form, from 126", readme, 126, {128, 127, 126}},
      {"a README of the publication's form, ahead of it", readme, 129, {}},
      {"two new issues",
       link("130") + link("129") + link("128") + link("127"),
       128,
       {130, 129, 128}},
      {"any order, repeated",
       link("129") + link("128") + link("130") + link("129"),
       128,
       {130, 129, 128}},
      {"a missing issue", link("131") + link("129") + link("128"), 128, {}},
      {"nothing at or above the known one", link("127") + link("126"), 128, {}},
      {"no links", "# HelloGitHub", 128, {}},
      {"plus sign and leading zeros", link("+129") + link("0128"), 128, {129, 128}},
      {"signs, spaces and other characters",
       link("-129") + link(" 129") + link("129 ") + link("12a9") + link("+") + link("128"),
       128,
       {128}},
      {"an overflowing number", link("4294967296") + link("128"), 128, {128}},
      {"the largest number", link("4294967295"), 4294967295u, {4294967295u}},
      {"no closing parenthesis",
       "/content/HelloGitHub129.md /content/HelloGitHub128.md)",
       128,
       {128}},
      {"the ending at the very start", "/content/HelloGitHub.md)129.md)" + link("128"), 128, {128}},
      {"text before the first link", "129.md) " + link("128"), 128, {128}},
      {"known 0", link("1") + link("0"), 0, {1, 0}},
  };
  for (const auto& c : cases) {
    auto numbers = monthly::latest_numbers(c.text, c.known);
    // No success can be empty, since the run includes the known number.
    if (c.numbers.empty()) {
      ASSERT_FALSE(numbers.ok()) << c.name;
      EXPECT_EQ(numbers.error(), "HelloGitHub 期号列表不完整") << c.name;
    } else {
      ASSERT_TRUE(numbers.ok()) << c.name << ": " << numbers.error();
      EXPECT_EQ(*numbers, c.numbers) << c.name;
    }
  }
}

}  // namespace
