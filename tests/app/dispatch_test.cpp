/*
 * Checks how a command travels from its name to its answer: lookup, argument decoding, the body,
 * and the callback that receives an app::Answer. Synchronous commands must answer on the calling
 * thread before the call returns, asynchronous ones from another thread. Further tests cover a
 * body that throws while it holds the storage, and calls made after shutdown. Commands of the
 * tests' own are passed to app::invoke directly, without a lookup by name.
 */
#include "app/dispatch.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>

#include "app/commands.h"
#include "fixture.h"

namespace {

json::Value parse(const std::string& text) {
  auto value = json::parse(text);
  EXPECT_TRUE(value.ok()) << text;
  return value.ok() ? *value : json::Value();
}

TEST(Dispatch, NamesOutsideTheSetAreNotHandled) {
  apptest::Core core;
  const std::string names[] = {"Startup", "search_github ", "", "plugin:event|listen", "open"};
  for (const auto& name : names) {
    bool answered = false;
    // For an unknown name the result is false and the callback stays uncalled, so the return value
    // is the one sign the caller gets. app::dispatch turns the same case into an error that quotes
    // the name as given, trailing space included.
    const bool handled = app::invoke_handler(core.services, name, json::Value::object(),
                                             [&](app::Answer) { answered = true; });
    EXPECT_FALSE(handled) << name;
    EXPECT_FALSE(answered) << name;
    auto answer = app::dispatch(core.services, name, json::Value::object());
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), "Command " + name + " not found");
  }
}

TEST(Dispatch, CommandsWithoutTheirWorkAnswerNotFound) {
  apptest::Core core;
  for (const auto& command : app::commands()) {
    // The empty arguments show the order of the checks: an entry with a null body is reported as
    // not found, not as missing a key.
    if (command.body != nullptr) continue;
    auto answer = app::dispatch(core.services, command.name, json::Value::object());
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), "Command " + std::string(command.name) + " not found");
  }
}

TEST(Dispatch, SynchronousCommandsAnswerBeforeReturning) {
  apptest::Core core;
  std::thread::id answered_on;
  std::string error;
  // The locals can be read right after the call, without waiting, because the callback has already
  // run on this thread.
  const bool handled = app::invoke_handler(core.services, "search_github",
                                           parse(R"({"query":"   "})"), [&](app::Answer answer) {
                                             answered_on = std::this_thread::get_id();
                                             error = answer.ok() ? "" : answer.error();
                                           });
  EXPECT_TRUE(handled);
  EXPECT_EQ(answered_on, std::this_thread::get_id());
  EXPECT_EQ(error, "请输入 1 到 180 个字符");
}

TEST(Dispatch, DecodingErrorsComeBeforeAnyEffect) {
  apptest::Core core;
  // An empty list holds no keys, so it is refused like an object without query.
  const struct {
    std::string name, args, error;
  } cases[] = {
      {"github", R"({"repo":"a/b","releases":"yes"})",
       "invalid args `releases` for command `github`: invalid type: string, expected a boolean"},
      {"github", R"({"releases":true})", "command github missing required key repo"},
      {"search_github", R"({"query":null})",
       "invalid args `query` for command `search_github`: invalid type: null, expected a string"},
      {"search_github", "[]", "command search_github missing required key query"},
  };
  for (const auto& c : cases) {
    auto answer = app::dispatch(core.services, c.name, parse(c.args));
    ASSERT_FALSE(answer.ok()) << c.args;
    EXPECT_EQ(answer.error(), c.error);
  }
  EXPECT_TRUE(core.browser->opened().empty());
}

TEST(Dispatch, AnswersValuesAsJsonText) {
  apptest::Core core;
  auto answer = app::dispatch(core.services, "github",
                              parse(R"({"repo":"iina/iina","releases":false,"x":1})"));
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(*answer, "null");
}

}  // namespace

namespace {

// An asynchronous command of the test's own that waits until the test lets it go.
std::promise<void>* release_slow = nullptr;
// Written by the task and read by the test after the answer's future is ready, which orders the
// two accesses.
std::thread::id slow_ran_on;

// A plain function can't capture, so the promise reaches it through the global. get_future() may
// be called once per promise, so the body can run once per release.
Result<json::Ordered> slow(const std::shared_ptr<app::Services>&, const app::Arguments& args) {
  slow_ran_on = std::this_thread::get_id();
  release_slow->get_future().wait();
  return json::Ordered{{"n", args.u32("n")}};
}

constexpr app::Param slow_params[] = {{"n", app::ArgType::U32}};
const app::Command slow_command{"slow", app::Mode::Async, slow_params, slow};

TEST(Dispatch, AsynchronousCommandsMoveToATaskAtOnce) {
  apptest::Core core;
  std::promise<void> release;
  release_slow = &release;
  std::promise<app::Answer> answered;
  app::invoke(slow_command, core.services, parse(R"({"n":3})"),
              [&](app::Answer answer) { answered.set_value(std::move(answer)); });
  // The dispatcher returned while the body still waits.
  auto answer = answered.get_future();
  // A zero wait polls without blocking. No answer can be ready yet, as the body needs the release
  // before it returns; set_value() must in turn come before get(), or both sides would wait
  // forever.
  EXPECT_EQ(answer.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  release.set_value();
  auto value = answer.get();
  ASSERT_TRUE(value.ok()) << value.error();
  EXPECT_EQ(*value, R"({"n":3})");
  EXPECT_NE(slow_ran_on, std::this_thread::get_id());

  // Decoding happens in the task too, and its error is the answer.
  std::promise<app::Answer> refused;
  app::invoke(slow_command, core.services, parse(R"({"n":-3})"),
              [&](app::Answer given) { refused.set_value(std::move(given)); });
  auto error = refused.get_future().get();
  ASSERT_FALSE(error.ok());
  EXPECT_EQ(error.error(),
            "invalid args `n` for command `slow`: invalid value: negative integer, expected an "
            "unsigned 32-bit integer");
}

// A body that fails by exception while it holds the storage.
Result<json::Ordered> throws_holding_storage(const std::shared_ptr<app::Services>& services,
                                             const app::Arguments&) {
  auto held = services->storage.lock();
  (void)(*held)->favorite("acme/Rocket", true);
  // The lock is still held at the throw and is let go during unwinding, which is what leaves the
  // storage poisoned.
  throw std::runtime_error("a fault inside the body");
}

TEST(Dispatch, ABodyThatThrowsHoldingTheStoragePoisonsIt) {
  // In both modes the exception must become the answer: it may not escape invoke on the calling
  // thread, nor end the program from the task.
  for (const app::Mode mode : {app::Mode::Sync, app::Mode::Async}) {
    apptest::Core core;
    const app::Command failing{"failing", mode, {}, throws_holding_storage};
    std::promise<app::Answer> answered;
    app::invoke(failing, core.services, json::Value::object(),
                [&](app::Answer answer) { answered.set_value(std::move(answer)); });
    auto answer = answered.get_future().get();
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), "a fault inside the body");
    EXPECT_TRUE(core.services->storage.poisoned());
    // Every later command that reads the library is refused; the program goes on.
    EXPECT_EQ(core.run("favorite", R"({"repo":"acme/Rocket","saved":false})"),
              "error: 数据暂时不可用");
    EXPECT_EQ(core.run("get_setup_lists", "{}"), "error: 数据暂时不可用");
  }
}

// Shutdown refuses new work: every command, whether it runs at once or as a task.
TEST(Dispatch, NoCommandRunsOnceShutdownBegan) {
  apptest::Core core;
  // Below, favorite stands for the synchronous commands and slow for the asynchronous ones. The
  // refusal has to come before the body.
  core.services->shutdown();
  EXPECT_EQ(core.run("favorite", R"({"repo":"acme/Rocket","saved":true})"),
            "error: Tavelo 正在退出");
  std::promise<app::Answer> refused;
  app::invoke(slow_command, core.services, parse(R"({"n":3})"),
              [&](app::Answer given) { refused.set_value(std::move(given)); });
  auto answer = refused.get_future().get();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "Tavelo 正在退出");
}

}  // namespace
