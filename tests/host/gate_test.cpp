/*
 * Pins down what the host lets a page do: which command names it routes, which page addresses it
 * accepts messages from, and how event listeners are added and removed. The routing and origin
 * checks are plain functions tried against tables of cases. The listener tests keep one object
 * through a series of calls, so each expectation there depends on the calls before it.
 */
#include "host/gate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/listeners.h"

namespace {

TEST(Gate, RoutesEveryName) {
  // A name without the "plugin:" prefix goes to the application even when no such command exists;
  // "plugin" alone lacks the colon. Behind the prefix only the two exact names are routed: a
  // trailing space or a capital letter is enough for a refusal.
  const std::vector<std::pair<std::string, host::Route>> cases{
      {"startup", host::Route::application},
      {"no_such_command", host::Route::application},
      {"plugin", host::Route::application},
      {"plugin:event|listen", host::Route::listen},
      {"plugin:event|unlisten", host::Route::unlisten},
      {"plugin:event|emit", host::Route::refused},
      {"plugin:event|emit_to", host::Route::refused},
      {"plugin:window|minimize", host::Route::refused},
      {"plugin:event|listen ", host::Route::refused},
      {"plugin:Event|listen", host::Route::refused},
      {"plugin:", host::Route::refused},
  };
  for (const auto& [name, route] : cases) EXPECT_EQ(host::route_command(name), route) << name;
}

TEST(Gate, RefusalSentences) {
  EXPECT_EQ(host::not_allowed("plugin:event|emit"), "Command plugin:event|emit not allowed by ACL");
}

TEST(Gate, AcceptsOnlyPagesOfTheApplicationOrigin) {
  // The host must end right after "localhost": a slash, a fragment or the end of the text may
  // follow, while a port, a dot or one more letter makes it another origin.
  const std::vector<std::pair<std::string, bool>> cases{
      {"tavelo://localhost/", true},
      {"tavelo://localhost", true},
      {"tavelo://localhost/index.html?x#y", true},
      {"tavelo://localhost#/repo/a/b", true},
      {"tavelo://localhost.example.com/", false},
      {"tavelo://localhostx/", false},
      {"tavelo://localhost:8080/", false},
      {"tavelo://other/", false},
      {"http://localhost/", false},
      {"https://github.com/", false},
      {"file:///etc/passwd", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& [uri, accepted] : cases) EXPECT_EQ(host::accept_message(uri), accepted) << uri;
}

// The argument object as the bridge reads it from the page's message.
json::Value args(const std::string& text) {
  // A text that does not parse fails the test and yields a default value, so a failed result is
  // not dereferenced.
  auto value = json::parse(text);
  EXPECT_TRUE(value.ok()) << text;
  return value.ok() ? *value : json::Value();
}

TEST(Listeners, ListenGivesNewIdsAndUnlistenRemovesOnlyThatOne) {
  host::Listeners listeners;
  EXPECT_EQ(*listeners.listen(args(R"({"event":"transfer","target":{"kind":"Any"},"handler":4})")),
            "1");
  EXPECT_EQ(*listeners.listen(args(R"({"event":"transfer","target":{"kind":"Any"},"handler":9})")),
            "2");
  // Ids come from one counter shared by all events, so the first listener of another event gets 3.
  EXPECT_EQ(*listeners.listen(args(R"({"event":"other","handler":5})")), "3");
  EXPECT_EQ(listeners.handlers("transfer"), (std::vector<std::int64_t>{4, 9}));

  EXPECT_EQ(*listeners.unlisten(args(R"({"event":"transfer","eventId":1})")), "null");
  EXPECT_EQ(listeners.handlers("transfer"), (std::vector<std::int64_t>{9}));
  // Id 3 belongs to "other"; named together with "transfer" it removes nothing, yet the answer is
  // still "null".
  EXPECT_EQ(*listeners.unlisten(args(R"({"event":"transfer","eventId":3})")), "null");
  EXPECT_EQ(listeners.handlers("other"), (std::vector<std::int64_t>{5}));
  EXPECT_EQ(*listeners.unlisten(args(R"({"event":"transfer","eventId":77})")), "null");

  listeners.clear();
  EXPECT_TRUE(listeners.handlers("transfer").empty());
  // Clearing drops the handlers but not the counter: 1 to 3 were given out, so the next id is 4.
  EXPECT_EQ(*listeners.listen(args(R"({"event":"transfer","handler":1})")), "4");
}

TEST(Listeners, RefusesIllFormedArgumentsAndChangesNothing) {
  host::Listeners listeners;
  const std::vector<std::string> listen_cases{
      "null",
      "[]",
      R"({"handler":1})",
      R"({"event":"","handler":1})",
      R"({"event":3,"handler":1})",
      R"({"event":"transfer"})",
      R"({"event":"transfer","handler":"1"})",
      R"({"event":"transfer","handler":1.5})",
  };
  for (const std::string& text : listen_cases) EXPECT_FALSE(listeners.listen(args(text))) << text;
  EXPECT_TRUE(listeners.handlers("transfer").empty());

  // One valid listener is registered first, so that a refused removal has something it could
  // wrongly take away.
  ASSERT_TRUE(listeners.listen(args(R"({"event":"transfer","handler":2})")));
  const std::vector<std::string> unlisten_cases{"{}", R"({"event":"transfer"})",
                                                R"({"event":"transfer","eventId":"1"})"};
  for (const std::string& text : unlisten_cases)
    EXPECT_FALSE(listeners.unlisten(args(text))) << text;
  EXPECT_EQ(listeners.handlers("transfer"), (std::vector<std::int64_t>{2}));
}

}  // namespace
