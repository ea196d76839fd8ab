// The real window under Xvfb, driven through WebKitWebDriver.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "json/strict.h"
#include "window_fixture.h"

extern char** environ;

namespace {

using hosttest::Json;
using hosttest::wait_for;
using Window = hosttest::Window;

// The fixture gives each test an empty home, so the expected answers are those of a first start:
// no history, no installed versions and the default download folder.
TEST_F(Window, OpensTheInterfaceOnTheCoresStartAnswer) {
  const std::string session = start_session();
  ASSERT_FALSE(session.empty());
  EXPECT_EQ(call("GET", "/session/" + session + "/title", std::nullopt)["value"], "Tavelo");
  EXPECT_EQ(call("GET", "/session/" + session + "/url", std::nullopt)["value"],
            "tavelo://localhost/index.html");
  // The boot screen gives way to the interface once the core's start-up payload arrived.
  EXPECT_TRUE(wait_for([&] {
    // A call that got no reply yields null, which is not equal to true, so the polling simply goes
    // on.
    return script(session, "arguments[0](document.querySelector('.shell[data-ready]') !== null)") ==
           true;
  }));
  // text_of gives an empty string both for no match and for an element without text, so either one
  // passes.
  EXPECT_EQ(text_of(session, "[role=alert]"), "");
  // The inner size leaves out any window frame; 1220 by 830 is also what the geometry test uses to
  // compute the centred position.
  const Json size = script(session, "arguments[0]([innerWidth, innerHeight])");
  EXPECT_EQ(size, Json::array({1220, 830}));

  // The page's calls reach the core's command table, which answers with its own texts.
  const std::string call_each = R"JS(
    const done = arguments[0];
    const calls = [['startup', {}], ['pause', { id: '7' }], ['installed', {}]];
    Promise.all(calls.map(([name, args]) =>
      window.__tavelo.invoke(name, args).then((answer) => JSON.parse(answer), (failure) => 'error ' + failure)))
      .then(done);
  )JS";
  // Successful answers are parsed as JSON and failures become strings starting with "error ", so
  // one refused call cannot reject the whole Promise.all. Results keep the order of the calls,
  // whichever finishes first.
  const Json answers = script(session, call_each);
  ASSERT_TRUE(answers.is_array() && answers.size() == 3) << answers.dump();
  // No user-dirs file exists in the fresh home, so the folder is Downloads under HOME. With such a
  // file the configured folder takes its place, as the test that holds the library's opening
  // shows.
  EXPECT_EQ(answers[0]["machine"]["defaultDirectory"], (home_ / "Downloads" / "Tavelo").string());
  EXPECT_EQ(answers[0]["machine"]["platform"], "macos");
  EXPECT_EQ(answers[0]["history"], Json::array());
  // The script passes the id as the string '7', not the number 7, to draw out this type error.
  EXPECT_EQ(answers[1],
            "error invalid args `id` for command `pause`: invalid type: string, expected a signed "
            "64-bit integer");
  EXPECT_EQ(answers[2], Json::parse(R"({"versions":{},"managed":[],"history":[]})"));
  EXPECT_TRUE(
      std::filesystem::is_regular_file(home_ / "data" / "app.tavelo.desktop" / "library.db"));
  end_session(session);
}

TEST_F(Window, TheAssistantAndTranslationCommandsAnswerThroughTheBridge) {
  const std::string session = start_session();
  ASSERT_FALSE(session.empty());
  // Refusals that need no network: the core's own sentences come back unchanged.
  const std::string call_each = R"JS(
    const done = arguments[0];
    const request = ['OpenAI', '', 'sk-secret', 'm', 'keywords', '{}'];
    const ranges = { repo: 'nobody/Nothing', revision: 'r', ranges: [[0, 5]] };
    const calls = [['ask_ai', { request }], ['ask_ai', { request: {} }],
                   ['translate_readme', ranges], ['translate_notes', ranges]];
    Promise.all(calls.map(([name, args]) =>
      window.__tavelo.invoke(name, args).then((answer) => 'ok ' + answer, (failure) => 'error ' + failure)))
      .then(done);
  )JS";
  // The sentences say "unknown AI service" and, twice, "the project is not in the catalogue". The
  // request given as an array is read by position and gets as far as the check of the service,
  // while the empty object already fails on its absent field.
  EXPECT_EQ(script(session, call_each),
            Json::array({
                "error 未知的 AI 服务",
                "error invalid args `request` for command `ask_ai`: missing field `provider`",
                "error 目录中没有该项目",
                "error 目录中没有该项目",
            }));
  end_session(session);
}

// Covers three outcomes of a call: a host command that exists but is not granted, a name that is
// not known at all, and the granted listen and unlisten pair.
TEST_F(Window, ThePageReachesOnlyTheGrantedHostCommandsAndRunsNoInlineScript) {
  const std::string session = start_session();
  ASSERT_FALSE(session.empty());
  const std::string call_each = R"JS(
    const done = arguments[0];
    const calls = [
      ['plugin:event|emit', { event: 'transfer', payload: {} }],
      ['plugin:window|minimize', {}],
      ['preview_only', {}],
      ['plugin:event|listen', { event: 'transfer', target: { kind: 'Any' }, handler: 1 }],
      ['plugin:event|unlisten', { event: 'transfer', eventId: 1 }],
    ];
    Promise.all(calls.map(([name, args]) =>
      window.__tavelo.invoke(name, args).then((answer) => 'ok ' + answer, (failure) => 'error ' + failure)))
      .then(done);
  )JS";
  // Refused commands and unknown ones have different texts, so the wording tells which check
  // answered. The 1 that listen returns is the event id that the unlisten call passes.
  EXPECT_EQ(script(session, call_each),
            Json::array({
                "error Command plugin:event|emit not allowed by ACL",
                "error Command plugin:window|minimize not allowed by ACL",
                "error Command preview_only not found",
                "ok 1",
                "ok null",
            }));
  const std::string inline_script = R"JS(
    const element = document.createElement('script');
    element.textContent = 'window.inlineRan = true';
    document.head.append(element);
    arguments[0](window.inlineRan === true);
  )JS";
  // A permitted inline script would run during the append itself, so the flag can be read straight
  // afterwards without a wait.
  EXPECT_EQ(script(session, inline_script), false);
  // Assigning the address only starts a navigation, so the result is read 300 ms later. The timer
  // and the callback belong to the current page, so an answer also shows that the page is still
  // there.
  const std::string leave = R"JS(
    location.href = 'https://example.com/';
    setTimeout(() => arguments[0](location.href), 300);
  )JS";
  EXPECT_EQ(script(session, leave), "tavelo://localhost/index.html");
  end_session(session);
}

TEST_F(Window, LocalStorageSurvivesARestart) {
  std::string session = start_session();
  ASSERT_FALSE(session.empty());
  EXPECT_EQ(script(session, "localStorage.setItem('tavelo.theme', 'dark'); arguments[0](true)"),
            true);
  // The overload that takes the library path also waits for the lock file to be free. Without that
  // wait the second start could meet the first program still holding the library.
  end_session(session, home_ / "data" / "app.tavelo.desktop" / "library.db");
  session = start_session();
  ASSERT_FALSE(session.empty());
  // Both sessions run with the same home and XDG folders, so the value can only have come from
  // what the first one stored on disk.
  EXPECT_EQ(script(session, "arguments[0](localStorage.getItem('tavelo.theme'))"), "dark");
  end_session(session);
}

TEST_F(Window, ACommandSentWhileTheLibraryOpensIsAnsweredOnceItIsOpen) {
  // The library is opened beside the window, and its opening reads the user-dirs file for the
  // Downloads folder: a pipe in its place holds the opening until the test writes it.
  const std::filesystem::path dirs = home_ / "config" / "user-dirs.dirs";
  std::filesystem::create_directories(dirs.parent_path());
  // The pipe must be in place before the program starts, or the opening would find no file and go
  // on without being held.
  ASSERT_EQ(::mkfifo(dirs.c_str(), 0600), 0);
  const std::string session = start_session();
  ASSERT_FALSE(session.empty());
  // The outcome goes into a window property because later scripts, each a separate driver call,
  // have to read it. The 500 ms give a command that was not held the time to answer and so to fail
  // the check for "waiting".
  const std::string early = R"JS(
    window.__early = 'waiting';
    window.__tavelo.invoke('get_setup_lists', {}).then(
      (answer) => { window.__early = 'ok ' + answer; }, (failure) => { window.__early = 'error ' + failure; });
    setTimeout(() => arguments[0](window.__early), 500);
  )JS";
  // The page is up and its calls wait while the opening is held.
  EXPECT_EQ(script(session, early), "waiting");
  EXPECT_EQ(script(session, "arguments[0](document.querySelector('.shell[data-ready]') !== null)"),
            false);
  // Only a reader that is waiting lets a writer open without waiting.
  int pipe = -1;
  ASSERT_TRUE(wait_for([&] {
    // Opening a pipe for writing with O_NONBLOCK fails with ENXIO while nobody has it open for
    // reading. Success therefore proves that the program has reached the file.
    pipe = ::open(dirs.c_str(), O_WRONLY | O_NONBLOCK);
    return pipe >= 0;
  })) << "the library's opening is not reading the user-dirs file";
  const std::string line = "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n";
  // A write this short, below PIPE_BUF, goes into a pipe whole or not at all, so one call with an
  // exact count is enough. The close after it gives the reader its end-of-file.
  ASSERT_EQ(::write(pipe, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  ::close(pipe);

  EXPECT_TRUE(wait_for([&] { return script(session, "arguments[0](window.__early)") == "ok []"; }));
  EXPECT_TRUE(wait_for([&] {
    return script(session, "arguments[0](document.querySelector('.shell[data-ready]') !== null)") ==
           true;
  }));
  const Json answer = script(session, R"JS(
    window.__tavelo.invoke('startup', {}).then((answer) => arguments[0](JSON.parse(answer).machine));
  )JS");
  // $HOME in the written line stands for the fixture's home, so Fetched replaces Downloads in the
  // path. This proves that the held file was really read.
  EXPECT_EQ(answer["defaultDirectory"], (home_ / "Fetched" / "Tavelo").string());
  end_session(session);
}

// Starts the program directly rather than through the driver, since the exit status and the exact
// text on standard error are what is checked. DISPLAY and the XDG folders still come from the
// fixture through the copied environment.
TEST_F(Window, AFailedSetUpIsReportedOnceAndEndsStartUp) {
  // A folder where the library file belongs: the database cannot be opened.
  std::filesystem::create_directories(home_ / "data" / "app.tavelo.desktop" / "library.db");
  const std::string program = TAVELO_BINARY;
  const std::string errors = (home_ / "errors").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), nullptr};
  // Under LeakSanitizer the system libraries of the window opened before the failure still
  // hold their caches when the process ends early; they are not this test's subject.
  std::vector<std::string> variables;
  // Any existing ASAN_OPTIONS entry is left out of the copy, so that the child gets exactly one;
  // with two entries of the same name it would be unclear which one counts.
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (!std::string_view(*variable).starts_with("ASAN_OPTIONS="))
      variables.emplace_back(*variable);
  }
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Options already set are kept and the new one goes last, where it overrides an earlier value:
  // "a=1" becomes "a=1:detect_leaks=0", and an unset variable gives just "detect_leaks=0".
  variables.push_back(std::string("ASAN_OPTIONS=") +
                      (asan != nullptr ? std::string(asan) + ":" : "") + "detect_leaks=0");
  std::vector<char*> environment;
  // The pointers are taken only after the last push_back, because a growing vector moves its
  // strings and would leave earlier pointers dangling.
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environment.data()),
            0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The exit code has a meaning only after a normal exit, so death by a signal stops the test
  // here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 101);
  std::ifstream in(errors);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(text.starts_with("Tavelo failed to set up: ")) << text;
  // Exactly one newline means one report on one line. A second report, or a warning from a library
  // on the same stream, would fail this.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

}  // namespace
