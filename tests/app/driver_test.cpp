/*
 * Runs the driver as a child process and checks its exit status, its answer lines and the files it
 * leaves behind. Each test writes a config.json into its own temporary folder and passes command
 * lines through apptest::run_driver, which returns once the process has ended. The test with two
 * processes spawns the first by hand, because that one must stay alive while run_driver starts the
 * other. A bad command costs only an error line and the exit status stays 0; a library in use ends
 * with 1 and a refused configuration with 2.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "driver_support.h"
#include "json/strict.h"
#include "monthly/builtin.h"
#include "store/catalog.h"
#include "store/fixtures/library.h"
#include "support/files.h"
#include "support/temp_dir.h"

// POSIX leaves declaring this to the program. It is passed to posix_spawn below so that the child
// gets the test's environment.
extern char** environ;

namespace {

// The machine's programs are fakes: sysctl says Apple silicon, open logs its arguments into
// "browser.log", and there is no Homebrew.
json::Value fake_mac(const testkit::TempDir& folder) {
  // The script writes one argument per line and appends, so several calls add up in one log in the
  // order they were made.
  testkit::write_file(folder / "open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" +
                                           (folder / "browser.log").string() + "'\n");
  // The mode becomes 0700. Without the execute bit the script could not be started as a program.
  std::filesystem::permissions(folder / "open", std::filesystem::perms::owner_all);
  // The command is a program followed by a fixed argument. The address is added after it, so each
  // call logs "--new" and then the address.
  return apptest::apple_silicon(folder, json::Value::array({(folder / "open").string(), "--new"}));
}

// Eight lines go in and eight answers come out in the same order, with failures in between that
// must not stop the later commands.
TEST(Driver, AnswersOneLinePerCommand) {
  testkit::TempDir folder;
  const json::Value builtin = apptest::write_builtin(folder.path());
  // The folder "app" does not exist yet, so the driver has to create both levels before it can
  // open the library there.
  const json::Value config{{"data", (folder / "app" / "data").string()},
                           {"downloads", (folder / "Downloads" / "Tavelo").string()},
                           {"builtin", builtin},
                           {"mac", fake_mac(folder)}};
  testkit::write_file(folder / "config.json", json::write(config));

  const auto [status, output] =
      apptest::run_driver(folder, folder / "config.json",
                          R"({"cmd":"favorite","args":{"repo":"acme/Rocket","saved":true}})"
                          "\n"
                          R"({"cmd":"search_github","args":{"query":" a b "}})"
                          "\n"
                          R"({"cmd":"github","args":{"repo":"a/b","releases":true}})"
                          "\n"
                          R"({"cmd":"Startup"})"
                          "\n"
                          R"({"cmd":"pause","args":{"id":"7"}})"
                          "\n"
                          R"({"cmd":"installed"})"
                          "\n"
                          "not json\n"
                          R"({"cmd":"get_setup_lists"})"
                          "\n");
  EXPECT_EQ(status, 0);
  // Command names are case-sensitive: "Startup" is unknown, whereas "startup" works in the next
  // test. The id "7" is refused because it is a string and not a number. The parser's message is
  // fetched from json::parse, so its wording is not fixed here.
  EXPECT_EQ(output,
            "{\"ok\":[\"acme/Rocket\"]}\n"
            "{\"ok\":null}\n"
            "{\"ok\":null}\n"
            "{\"err\":\"Command Startup not found\"}\n"
            "{\"err\":\"invalid args `id` for command `pause`: invalid type: string, expected a "
            "signed 64-bit integer\"}\n"
            "{\"ok\":{\"versions\":{},\"managed\":[],\"history\":[]}}\n"
            "{\"err\":\"request: " +
                json::parse("not json").error() +
                "\"}\n"
                "{\"ok\":[]}\n");
  // The query " a b " loses its outer spaces and the inner one becomes a plus sign, giving q=a+b.
  // With "releases" true the repository address gains "/releases".
  EXPECT_EQ(testkit::read_file(folder / "browser.log"),
            "--new\nhttps://github.com/search?type=repositories&q=a+b\n"
            "--new\nhttps://github.com/a/b/releases\n");
  EXPECT_TRUE(std::filesystem::exists(folder / "app" / "data" / "library.db"));
}

TEST(Driver, AFreshLibraryStartsWithTheProgramsOwnData) {
  testkit::TempDir folder;
  const auto downloads = folder / "Downloads" / "Tavelo";
  // There is no "builtin" member here, unlike in the tests that write the small data set, so the
  // driver falls back on its own data.
  const json::Value config{{"data", (folder / "data").string()},
                           {"downloads", downloads.string()},
                           {"mac", fake_mac(folder)}};
  testkit::write_file(folder / "config.json", json::write(config));
  const auto [status, output] =
      apptest::run_driver(folder, folder / "config.json", "{\"cmd\":\"startup\"}\n");
  ASSERT_EQ(status, 0);
  auto answer = json::parse(output);
  // The start-up answer holds the whole catalog, so a failure prints just the first 200
  // characters.
  ASSERT_TRUE(answer.ok()) << output.substr(0, 200);
  ASSERT_TRUE(answer->contains("ok")) << output.substr(0, 200);
  const auto& payload = (*answer)["ok"];

  // The expected values come from loading the same built-in catalog in the test process, so they
  // follow the data when it changes. Apps and platforms are compared by count, not by content.
  auto builtin = catalog::load(catalog::builtin(), std::nullopt);
  ASSERT_TRUE(builtin.ok()) << builtin.error();
  EXPECT_EQ(payload["catalog"]["generatedAt"], builtin->generated_at);
  EXPECT_EQ(payload["catalog"]["apps"].size(), builtin->apps.size());
  EXPECT_EQ(payload["catalog"]["platforms"].size(), builtin->platforms.size());
  EXPECT_EQ(payload["charts"],
            json::parse(R"({"entries":{},"checked":0,"next":0,"warning":""})").value());
  EXPECT_EQ(payload["monthly"], json::Value(monthly::to_json(monthly::builtin())));
  EXPECT_EQ(payload["saved"], json::Value::array());
  EXPECT_EQ(payload["history"], json::Value::array());
  // This follows from the fake sysctl, which prints 1; the machine running the test has no say in
  // it.
  EXPECT_EQ(payload["machine"]["arch"], "ARM64");
  EXPECT_EQ(payload["machine"]["packages"], json::Value::object());
  // No other folder has been chosen in a fresh library, so the current and the default folder are
  // both the configured one.
  EXPECT_EQ(payload["machine"]["directory"], downloads.string());
  EXPECT_EQ(payload["machine"]["defaultDirectory"], downloads.string());
}

// A line that is not UTF-8 gets an error answer like any other bad line, and the next one
// is still read.
TEST(Driver, AnswersAnIllFormedLineAndGoesOn) {
  testkit::TempDir folder;
  const json::Value config{{"data", (folder / "data").string()},
                           {"downloads", (folder / "Downloads").string()},
                           {"builtin", apptest::write_builtin(folder.path())},
                           {"mac", fake_mac(folder)}};
  testkit::write_file(folder / "config.json", json::write(config));
  // The byte FF never occurs in UTF-8. The command is otherwise well formed, so that byte alone
  // makes it fail.
  const auto [status, output] = apptest::run_driver(
      folder, folder / "config.json",
      "{\"cmd\":\"favorite\",\"args\":{\"repo\":\"acme/\xFF\",\"saved\":true}}\n"
      "{\"cmd\":\"get_setup_lists\"}\n");
  EXPECT_EQ(status, 0);
  // The output is split at the first newline because the error's exact wording is left open. The
  // line must still parse as JSON and start with "request: ".
  const auto newline = output.find('\n');
  ASSERT_NE(newline, std::string::npos) << output;
  auto first = json::parse(output.substr(0, newline));
  ASSERT_TRUE(first.ok()) << output;
  ASSERT_TRUE(first->contains("err")) << output;
  EXPECT_TRUE((*first)["err"].get<std::string>().starts_with("request: ")) << output;
  EXPECT_EQ(output.substr(newline + 1), "{\"ok\":[]}\n");
}

// While one process has the library open, a second one on the same data folder ends its
// start-up with one line and touches nothing.
TEST(Driver, ASecondProcessOnTheSameLibraryStopsAtStartUp) {
  testkit::TempDir folder;
  const json::Value config{{"data", (folder / "data").string()},
                           {"downloads", (folder / "Downloads").string()},
                           {"builtin", apptest::write_builtin(folder.path())},
                           {"mac", fake_mac(folder)}};
  testkit::write_file(folder / "config.json", json::write(config));

  // The first pipe carries commands to the first process, the second carries its answers back.
  // Both stay open while the second process is tried.
  int to_first[2];
  int from_first[2];
  ASSERT_EQ(pipe(to_first), 0);
  ASSERT_EQ(pipe(from_first), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_first[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_first[1], 1);
  // The originals are closed after being copied onto descriptors 0 and 1. If the child kept its
  // copy of to_first[1], it would hold its own input open and never see the end of it.
  for (const int descriptor : {to_first[0], to_first[1], from_first[0], from_first[1]})
    posix_spawn_file_actions_addclose(&actions, descriptor);
  const auto program = apptest::driver_program().string();
  const auto config_path = (folder / "config.json").string();
  std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                             const_cast<char*>(config_path.c_str()), nullptr};
  pid_t first = 0;
  ASSERT_EQ(posix_spawn(&first, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the ends that belong to the child. With from_first[1] still open here, the
  // read loop below would hang if the child died without answering.
  close(to_first[0]);
  close(from_first[1]);
  // Its first answer shows the library is open.
  const std::string ask =
      "{\"cmd\":\"favorite\",\"args\":{\"repo\":\"acme/Rocket\",\"saved\":true}}\n";
  ASSERT_EQ(write(to_first[1], ask.data(), ask.size()), static_cast<ssize_t>(ask.size()));
  std::string answer;
  char byte = 0;
  // Reading one byte at a time stops exactly at the newline. If the child ends early, read returns
  // 0 and the comparison fails instead of blocking.
  while (answer.find('\n') == std::string::npos && read(from_first[0], &byte, 1) == 1)
    answer += byte;
  EXPECT_EQ(answer, "{\"ok\":[\"acme/Rocket\"]}\n");

  const auto [status, output] =
      apptest::run_driver(folder, folder / "config.json", "{\"cmd\":\"get_setup_lists\"}\n");
  // The refusal goes to standard error alone, so a reader of the answers gets no line at all, not
  // even for the command that was waiting.
  EXPECT_EQ(status, 1);
  EXPECT_EQ(output, "");
  EXPECT_EQ(testkit::read_file(folder / "errors"),
            "Tavelo failed to start: the library is in use by another Tavelo process\n");

  // Closing the write end is what tells the first process to finish. Its answer pipe is closed
  // only after the wait, so it can still write until it exits.
  close(to_first[1]);
  int first_status = 0;
  waitpid(first, &first_status, 0);
  close(from_first[0]);
  EXPECT_TRUE(WIFEXITED(first_status) && WEXITSTATUS(first_status) == 0);

  // Once the first one ended, the library opens again, with what the first one stored.
  const auto [again, stored] = apptest::run_driver(
      folder, folder / "config.json",
      "{\"cmd\":\"favorite\",\"args\":{\"repo\":\"acme/Rocket\",\"saved\":true}}\n");
  EXPECT_EQ(again, 0);
  // Saving the same repository again leaves one entry in the list, not two.
  EXPECT_EQ(stored, "{\"ok\":[\"acme/Rocket\"]}\n");
}

// The input is empty, so the exit status is what tells a refusal from a normal run that had
// nothing to answer. The "colour" member appears in no other configuration here.
TEST(Driver, RefusesABadConfiguration) {
  testkit::TempDir folder;
  testkit::write_file(folder / "config.json",
                      R"({"data":"/tmp/x","downloads":"/tmp/y","colour":1})");
  const auto [status, output] = apptest::run_driver(folder, folder / "config.json", "");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(output, "");
}

}  // namespace
