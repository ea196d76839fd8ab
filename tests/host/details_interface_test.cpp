// The details dialogs and the downloads view end to end: the real window (tavelo-e2e) on the
// built-in catalog, with the code host served by the loopback fakes and a recorder as opener.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "download/hasher.h"
#include "fakes/answers.h"
#include "fakes/fake_host.h"
#include "fakes/gate.h"
#include "fakes/test_certificates.h"
#include "json/strict.h"
#include "support/files.h"
#include "view_fixture.h"

namespace {

namespace fs = std::filesystem;
using hosttest::Json;
using hosttest::wait_for;

// Prefixes for the routes below; a repository's "owner/name" follows the final slash.
const std::string api = "https://api.github.com/repos/";
const std::string raw = "https://raw.githubusercontent.com/";

// Hex digest of a byte string, made with the program's own hasher. It is used for the digest in
// the served release as well as for the expected values.
std::string sha256(const std::string& bytes) {
  download::Hasher hasher = download::Hasher::sha256();
  hasher.update(bytes);
  return hasher.hex();
}

using testkit::json_type;

// Files are opened through a recorder of what it is asked to open; the web view's picture
// requests go through the proxy, which keeps a log. Only the dialog's and the downloads view's
// transitions are waited for when the theme changes (the pages behind run on).
class DetailsInterface : public hosttest::Views {
 protected:
  // Set in the constructor so that it is in place before the fixture's set-up runs.
  DetailsInterface() { settled_ = ".details, .downloads"; }

  // Fills in the two log paths besides the configuration, so opened_ and proxy_log_ are empty
  // until this has run.
  void configure(Json& config) override {
    const fs::path folder = home_.path();
    opened_ = folder / "opened.log";
    const fs::path opener = folder / "open";
    // The script appends one line for each call, with its arguments joined by spaces. Nothing is
    // really opened, and a test can look for a path in the log.
    testkit::write_file(opener, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + opened_.string() + "'\n");
    ::chmod(opener.c_str(), 0755);
    config["mac"]["open"] = Json::array({opener.string()});
    proxy_log_ = folder / "proxy.log";
    // The proxy is given the fakes' certificate and the path of the log that is read back at the
    // end of the picture checks.
    config["web"] = {{"certificate", fakes::test_certificates().certificate.string()},
                     {"log", proxy_log_.string()}};
  }

  fs::path downloads() const { return home_.path() / "Downloads"; }

  fs::path opened_;
  fs::path proxy_log_;
};

TEST_F(DetailsInterface, ACatalogProjectDownloadsPausesContinuesAndRevealsItsFile) {
  const std::string repo = "p0deje/Maccy";
  // 300003 bytes in all. The different ending means that a file cut short or put together wrongly
  // on resuming has another digest.
  const std::string bytes = std::string(300000, 'm') + "end";
  // Digest and size are taken from the same bytes the download route serves, so the release
  // describes its file correctly.
  https_.route(
      api + repo + "/releases/latest",
      fakes::answer(200,
                    hosttest::hosted_release(repo, "2.1.0", "Maccy.dmg",
                                             "## Changes\n\n- Faster search\n- Fewer crashes",
                                             "sha256:" + sha256(bytes), bytes.size()),
                    json_type));
  https_.route(raw + repo + "/HEAD/README.md",
               fakes::answer(200,
                             "# Maccy\n\nLightweight clipboard manager for macOS.\n\n"
                             "## Usage\n\nPress the hot key and pick an item.\n\n"
                             "## License\n\nMIT\n"));
  // Holds back the file's answer until the gate is opened. Without it, the small download could
  // finish before the pause button was pressed.
  fakes::Gate gate;
  https_.route(testkit::download_address(repo, "2.1.0", "Maccy.dmg"),
               gate.hold(fakes::file(bytes)));

  const std::string session = open();
  ASSERT_FALSE(session.empty());
  // A pasted address offers the project; Enter opens its route, which finds the catalog item.
  ASSERT_TRUE(type(session, "input[type=search]", "https://github.com/p0deje/maccy"));
  // The row repeats the address as it was pasted, in lower case, while the routes above use the
  // spelling p0deje/Maccy.
  ASSERT_TRUE(shows(session, "document.querySelector('.open-project-row strong')?.textContent",
                    "p0deje/maccy"));
  ASSERT_TRUE(type(session, "input[type=search]", "\uE007"));
  ASSERT_TRUE(
      shows(session, "document.querySelector('.details .file-name')?.textContent", "Maccy.dmg"));
  EXPECT_TRUE(shows(session,
                    "[...document.querySelectorAll('.details .prose p')].some((p) => "
                    "p.textContent === 'Lightweight clipboard manager for macOS.')",
                    true));
  // The text content runs labels and values together without separators, so this one string checks
  // the wording and order of the whole table.
  EXPECT_EQ(evaluate(session, "document.querySelector('.details .specs').textContent"),
            "系统要求macOS 14 及以上安装类型DMG 磁盘映像目录来源NilVarn文件来源GitHub Releases");
  check_looks(session, "details");

  // No translation service answers here: the core's sentence stands beside the retry.
  ASSERT_TRUE(press(session, "翻译成中文", ".details"));
  EXPECT_TRUE(shows(session, "document.querySelector('.details .doc-error')?.textContent",
                    "翻译服务暂不可用（HTTP 404），请稍后重试"));
  // Checks that the retry can be pressed; its outcome is not waited for.
  EXPECT_TRUE(press(session, "重试翻译", ".details"));

  ASSERT_TRUE(press(session, "下载文件", ".details"));
  ASSERT_TRUE(
      shows(session, "document.querySelector('main .page-title')?.textContent", "下载中心"));
  // Waits until the file's request has reached the gate, so the pause hits a transfer that is
  // under way and not one still being prepared.
  ASSERT_TRUE(gate.wait_for(1));
  ASSERT_TRUE(press(session, "暂停", ".transfer-row"));
  ASSERT_TRUE(shows(session, "document.querySelector('.transfer-state')?.textContent", "已暂停"));
  check_looks(session, "downloads");
  // Opened after the paused state has been shown and before continuing. In this order the held
  // answer cannot complete the transfer ahead of the pause, and the continued one is not blocked.
  gate.open();
  ASSERT_TRUE(press(session, "继续", ".transfer-row"));
  ASSERT_TRUE(shows(session, "document.querySelector('.transfer-state')?.textContent", "已完成"));
  EXPECT_TRUE(shows(session, toast, "下载完成 · Maccy.dmg"));
  EXPECT_TRUE(
      shows(session, "document.querySelector('.digest-box summary')?.textContent", "查看校验值"));
  // The expected digest is computed here from the served bytes, not read from the release.
  EXPECT_EQ(evaluate(session, "document.querySelector('.digest-box').textContent"),
            "查看校验值本地 SHA-256 · " + sha256(bytes));
  ASSERT_TRUE(press(session, "显示文件", ".transfer-row"));
  const fs::path published = downloads() / "Maccy.dmg";
  // The opener runs as a process of its own, so its line may arrive some time after the click; the
  // log is polled until the published path appears.
  EXPECT_TRUE(wait_for(
      [&] { return testkit::read_file(opened_).find(published.string()) != std::string::npos; }));
  // Comparing digests keeps a failure message to two short strings instead of 300003 bytes.
  EXPECT_EQ(sha256(testkit::read_file(published)), sha256(bytes));
  shot(session, "downloads-complete");
  end_session(session);
}

TEST_F(DetailsInterface, APublicRepositoryOpensThroughItsRouteToAQueuedDownload) {
  // Lower case on purpose: the code host answers with the full name Some/Tool, and the checks
  // below tell which of the two spellings is used where.
  const std::string repo = "some/tool";
  const std::string bytes = std::string(5000, 't');
  https_.route(api + repo, fakes::answer(200,
                                         Json{{"full_name", "Some/Tool"},
                                              {"description", "A tool for the terminal"},
                                              {"language", "Go"},
                                              {"stargazers_count", 4321},
                                              {"forks_count", 12},
                                              {"topics", Json::array({"cli", "terminal"})},
                                              {"pushed_at", "2026-11-02T00:00:00Z"},
                                              {"archived", false},
                                              {"license", {{"spdx_id", "MIT"}}}}
                                             .dump(),
                                         json_type));
  https_.route(api + repo + "/releases/latest",
               fakes::answer(200,
                             hosttest::hosted_release(repo, "v1.2.0", "tool-macos-universal.dmg",
                                                      "First release", "sha256:" + sha256(bytes),
                                                      bytes.size()),
                             json_type));
  https_.route(raw + repo + "/HEAD/README.md",
               fakes::answer(200, testkit::read_file(fs::path(TAVELO_SOURCE_DIR) / "tests" /
                                                     "fixtures" / "hostile-readme.md")));
  const std::string png =
      testkit::read_file(fs::path(TAVELO_SOURCE_DIR) / "ui" / "public" / "tavelo.svg");
  // Pictures are requested under the spelling from the code host's answer, hence Some/Tool here
  // and some/tool in the README route.
  https_.route_prefix(raw + "Some/Tool/HEAD/",
                      fakes::answer(200, png, {{"Content-Type", "image/svg+xml"}}));
  // Keeps the download from completing, so that its row can be checked while it is still waiting
  // or running.
  fakes::Gate gate;
  https_.route(testkit::download_address(repo, "v1.2.0", "tool-macos-universal.dmg"),
               gate.hold(fakes::file(bytes)));

  const std::string session = open();
  ASSERT_FALSE(session.empty());
  // The counter is installed before the project is opened, so violations raised while its README
  // is rendered are counted too. Calling arguments[0] ends the asynchronous script.
  script(session,
         "window.__violations = 0; document.addEventListener('securitypolicyviolation', () => "
         "window.__violations += 1); arguments[0](true)");
  ASSERT_TRUE(type(session, "input[type=search]", "some/tool\uE007"));
  // The heading is the part after the slash of Some/Tool; the dialog's label carries the full
  // name.
  ASSERT_TRUE(shows(session, "document.querySelector('.details h2')?.textContent", "Tool"));
  EXPECT_TRUE(
      shows(session, "document.querySelector('.details').getAttribute('aria-label')", "Some/Tool"));
  // Waiting for this paragraph makes sure that the README has been rendered. The checks below
  // expect empty lists, which an empty page would also give.
  ASSERT_TRUE(shows(session,
                    "[...document.querySelectorAll('.details .prose p')].some((p) => "
                    "p.textContent === 'Plain closing words.')",
                    true));

  // The hostile README: no payload ran, nothing off the allow-list, only allowed addresses.
  const std::string allowed =
      "['p','h3','h4','h5','h6','blockquote','ul','ol','li','strong','em','del','code','pre','hr',"
      "'br','img','table','thead','tbody','tr','th','td','input','sup','section','div']";
  // Collects the offending elements as HTML, so a failure prints them. The list has no 'a', and
  // the permitted attributes leave out href, style and event handlers.
  EXPECT_EQ(evaluate(session,
                     "[...document.querySelectorAll('.details .prose *')].filter((e) => "
                     "!" +
                         allowed +
                         ".includes(e.localName) || [...e.attributes].some((a) => "
                         "!['class','src','alt','loading','referrerpolicy'].includes(a."
                         "name))).map((e) => e.outerHTML)"),
            Json::array());
  // The address is lowered before comparing, so Some/Tool and some/tool both match the prefix.
  EXPECT_EQ(
      evaluate(session,
               "[...document.querySelectorAll('.details .prose img')].map((i) => "
               "i.getAttribute('src')).filter((s) => "
               "!s.toLowerCase().startsWith('https://raw.githubusercontent.com/some/tool/'))"),
      Json::array());
  // Clicks the first element with exactly this text, if there is one, then waits 100 ms so that a
  // script or navigation it sets off has time to show.
  for (const char* text : {"script link", "data link", "anchor text"}) {
    script(session,
           "[...document.querySelectorAll('.details .prose *')].find((e) => e.textContent === " +
               Json(text).dump() + ")?.click(); setTimeout(() => arguments[0](true), 100)");
  }
  // Expects no marker left by a payload, no policy violation and an unchanged origin. Leaving the
  // page would also lose the counter set at the start.
  EXPECT_EQ(evaluate(session, "[window.__pwned ?? null, window.__violations, location.origin]"),
            Json::array({nullptr, 0, "tavelo://localhost"}));
  // The web view asked the proxy for the raw-file host only, and that host for the
  // repository's own pictures only: the two relative ones of the corpus.
  EXPECT_TRUE(shows(session,
                    "[...document.querySelectorAll('.details .prose img')].filter((i) => "
                    "i.complete && i.naturalWidth > 0).length",
                    2));
  EXPECT_EQ(testkit::read_file(proxy_log_).find("refused"), std::string::npos)
      << testkit::read_file(proxy_log_);
  // (The explore page behind the dialog loads catalog icons from the same host, and the core's
  // own icon search asks it for candidate paths: only the page's requests count here.)
  std::set<std::string> pictures;
  for (const auto& seen : https_.requests()) {
    // The core names itself in its User-Agent, which separates its own requests from those of the
    // page.
    if (seen.header("User-Agent").starts_with("Tavelo/")) continue;
    std::string lower = seen.target;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The second prefix catches pictures requested for another repository: they would enter the
    // set and break the comparison below.
    const bool document = lower.starts_with("/some/tool/") || lower.starts_with("/o/r/");
    if (seen.host == "raw.githubusercontent.com" && document &&
        lower != "/some/tool/head/readme.md") {
      // Stored in the original spelling: /Some/Tool/HEAD/x passes the filter as /some/tool/head/x
      // but is kept as it was sent. The set merges repeated requests for one picture.
      pictures.insert(seen.target);
    }
  }
  EXPECT_EQ(pictures, (std::set<std::string>{"/Some/Tool/HEAD/x", "/Some/Tool/HEAD/shot2.png"}));
  check_looks(session, "public");

  ASSERT_TRUE(press(session, "直接下载", ".details"));
  ASSERT_TRUE(
      shows(session, "document.querySelector('main .page-title')?.textContent", "下载中心"));
  // The row is labelled with the lower-case name that was typed, not with the code host's
  // spelling.
  EXPECT_TRUE(shows(session, "document.querySelector('.transfer-row')?.getAttribute('aria-label')",
                    "some/tool"));
  // Either state is accepted, since the gate does not settle how far the transfer has come, only
  // that it cannot be complete.
  EXPECT_TRUE(shows(session,
                    "['等待中', '正在下载'].includes(document.querySelector('.transfer-state')"
                    "?.textContent)",
                    true));
  // Lets the held answer go before the session is ended.
  gate.open();
  end_session(session);
}

}  // namespace
