/*
 * Runs a table of README texts through project::chinese_link and compares the path it returns, or
 * the lack of one, with the expected value.
 */
#include "project/readme_link.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ChineseLink, FindsTheFirstRelativeChineseReadme) {
  struct Case {
    std::string text;
    // An empty optional means that no link is found. A found path keeps the letter case of the
    // text but loses a leading "./" or "/" and a quoted title behind it.
    std::optional<std::string> expected;
  };
  // The length rows count bytes of the cleaned path: 146 letters plus the 13 bytes of
  // "/README.zh.md" make 159 and pass, while 147 letters make 160 and fail. The row with "./" is
  // 161 bytes as written and still passes, so the limit applies after the prefix is removed.
  const std::vector<Case> cases = {
      {"[中文](./docs/README_zh-CN.md)", "docs/README_zh-CN.md"},
      {"[中文](README.zh.md)", "README.zh.md"},
      {"[中文](/README-CN.md)", "README-CN.md"},
      {"<a href=\"README.zh-Hans.md\">简体中文</a>", "README.zh-Hans.md"},
      {"<a href='i18n/Readme_ZH.md'>中文</a>", "i18n/Readme_ZH.md"},
      {"[中文](README_zh_CN.md \"title\")", "README_zh_CN.md"},
      {"(README.cn.md\nmore", "README.cn.md"},
      {"see (README-zh-CN.md)", "README-zh-CN.md"},
      // Every name of the list, in any letter case and with "_" for "-".
      {"(readme.zh.md)", "readme.zh.md"},
      {"(README-ZH.MD)", "README-ZH.MD"},
      {"(readme.cn.md)", "readme.cn.md"},
      {"(readme_cn.md)", "readme_cn.md"},
      {"(readme.zh_cn.md)", "readme.zh_cn.md"},
      {"(readme-zh-cn.md)", "readme-zh-cn.md"},
      {"(readme.zh-hans.md)", "readme.zh-hans.md"},
      {"(readme-zh-hans.md)", std::nullopt},
      {"(readme.zh-tw.md)", std::nullopt},
      {"(readme.md)", std::nullopt},
      // The piece before the first cut is not looked at.
      {"README.zh.md and nothing else", std::nullopt},
      // Addresses, queries, anchors, climbing and hidden folders are refused.
      {"[中文](https://github.com/a/b/blob/main/README.zh.md)", std::nullopt},
      {"[中文](../README.zh.md)", std::nullopt},
      {"[中文](docs/../README.zh.md)", std::nullopt},
      {"[中文](README.zh.md#top)", std::nullopt},
      {"[中文](README.zh.md?raw=1)", std::nullopt},
      {"[中文](.github/README.zh.md)", std::nullopt},
      {"[中文](docs//README.zh.md)", std::nullopt},
      {"[中文](.//README.zh.md)", std::nullopt},
      {"[中文](//README.zh.md)", std::nullopt},
      {"[中文](文档/README.zh.md)", std::nullopt},
      {"[中文](README.zh.md\r\n)", std::nullopt},
      // The first passing piece wins; failing pieces before it are skipped.
      {"[a](https://x.example/README.zh.md) [b](README.md) [c](cn/README.zh.md) [d](README-cn.md)",
       "cn/README.zh.md"},
      // 159 bytes pass, 160 do not.
      {"(" + std::string(146, 'd') + "/README.zh.md)", std::string(146, 'd') + "/README.zh.md"},
      {"(" + std::string(147, 'd') + "/README.zh.md)", std::nullopt},
      {"(./" + std::string(146, 'd') + "/README.zh.md)", std::string(146, 'd') + "/README.zh.md"},
      {"", std::nullopt},
      {"(", std::nullopt},
  };
  // EXPECT lets the table run on after a failing row, and the text is printed because the rows
  // carry no name.
  for (const Case& c : cases) EXPECT_EQ(project::chinese_link(c.text), c.expected) << c.text;
}

}  // namespace
