// The bridge inside a real web view of this process, under Xvfb: page calls reach the
// dispatcher, answers and events made on other threads reach the page as data.

#include "host/bridge.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/context.h"
#include "host/window.h"
#include "json/strict.h"
#include "support/temp_dir.h"
#include "virtual_display.h"

namespace {

// Runs an async function body in the page and waits on the main loop for its JSON result.
std::string run_in_page(WebKitWebView* view, const char* body) {
  // The callback writes here through a raw pointer, so this frame must outlive the call; the loop
  // further down does not leave the function until done is set.
  struct Outcome {
    bool done = false;
    std::string json;
  } outcome;
  webkit_web_view_call_async_javascript_function(
      view, body, -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* out = static_cast<Outcome*>(data);
        GError* error = nullptr;
        // A null value means the call failed, for example on a thrown exception or a rejected
        // promise. The caller then gets "error: ..." as its string, so a broken script shows up as
        // a mismatch in the test's comparison.
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, &error);
        if (value != nullptr) {
          char* text = jsc_value_to_json(value, 0);
          // A body that returns nothing has no JSON form, hence the plain word undefined.
          out->json = text != nullptr ? text : "undefined";
          g_free(text);
          g_object_unref(value);
        } else {
          out->json = std::string("error: ") + error->message;
          g_error_free(error);
        }
        // Set last in both branches, because it releases the waiting loop, which returns the text
        // at once.
        out->done = true;
      },
      &outcome);
  while (!outcome.done) g_main_context_iteration(nullptr, TRUE);
  return outcome.json;
}

class InPageBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    // The display name must be in the environment before GTK starts, since gtk_init_check connects
    // to whatever DISPLAY names at that moment.
    ASSERT_FALSE(display_.name().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", display_.name().c_str(), 1);
    ::setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus in a test
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  }
  void TearDown() override {
    // A std::thread destroyed while still joinable terminates the process, so each worker is
    // joined before the vector goes.
    for (std::thread& worker : workers_) worker.join();
  }

  hosttest::VirtualDisplay display_;
  testkit::TempDir data_;
  std::vector<std::thread> workers_;
};

TEST_F(InPageBridge, AnswersAndEventsFromOtherThreadsArriveAsData) {
  // Declared before the bridge because the handler captures it by reference, and filled once the
  // bridge exists. The page that calls the handler is created later still.
  host::EventSink sink;
  std::mutex seen_lock;
  std::vector<std::pair<std::string, std::string>> seen;
  host::Bridge bridge([&](std::string name, json::Value value, host::Reply reply) {
    const std::string args = json::write(value);
    {
      std::lock_guard lock(seen_lock);
      seen.emplace_back(name, args);
    }
    // Name, arguments and reply are copied into the thread, which may outlive this call of the
    // handler. The lock is already released here.
    workers_.emplace_back([&sink, name, args, reply] {
      if (name == "emit") {
        sink(args);
        reply(true, "null");
      } else if (name == "echo") {
        reply(true, args);
      } else {
        // Reached for "broken" and also for the boot screen's "startup"; the false makes the
        // page's promise reject with this text.
        reply(false, "本地数据库打不开");
      }
    });
  });
  sink = bridge.sink("transfer");

  const host::Context context = host::generated_context(host::embedded_assets());
  host::MainWindow window(context, context.windows.front(), data_.path(), bridge, false);
  while (webkit_web_view_is_loading(window.view())) g_main_context_iteration(nullptr, TRUE);

  // Settle turns a rejection into a value, as Promise.all would otherwise drop both results. The
  // results keep the order of the calls, whichever thread answers first.
  const std::string answers = run_in_page(window.view(), R"JS(
    const settle = (p) => p.then((a) => 'ok ' + a, (e) => 'error ' + e);
    return await Promise.all([
      settle(window.__tavelo.invoke('echo', { text: "it's </script> \u2028 \"quoted\"" })),
      settle(window.__tavelo.invoke('broken', {})),
    ]);
  )JS");
  // Parsing undoes one level of escaping: \\\" becomes \", so the inner answer is still JSON text.
  // It reaches the page as a string, not as an object.
  EXPECT_EQ(json::parse(answers).value(),
            json::parse(R"(["ok {\"text\":\"it's </script> \u2028 \\\"quoted\\\"\"}",
                                                         "error 本地数据库打不开"])")
                .value());

  // Both listeners are in place before the first emit. A transfer event delivered to the wrong one
  // would leave its words in the returned array.
  const std::string events = run_in_page(window.view(), R"JS(
    const got = [];
    let finish;
    const arrived = new Promise((resolve) => (finish = resolve));
    const id = window.__tavelo.register((payload) => { got.push(JSON.parse(payload)); if (got.length === 2) finish(); });
    const other = window.__tavelo.register(() => got.push('wrong listener'));
    await window.__tavelo.invoke('plugin:event|listen', { event: 'transfer', target: { kind: 'Any' }, handler: id });
    await window.__tavelo.invoke('plugin:event|listen', { event: 'other', target: { kind: 'Any' }, handler: other });
    await window.__tavelo.invoke('emit', { id: 1, name: "');alert(1);('" });
    await window.__tavelo.invoke('emit', { id: 2, name: '`${x}` \u2028' });
    await arrived;
    return got;
  )JS");
  EXPECT_EQ(
      json::parse(events).value(),
      json::parse(R"([{"id":1,"name":"');alert(1);('"},{"id":2,"name":"`${x}` \u2028"}])").value());

  // The boot screen's own "startup" goes to the dispatcher too.
  std::lock_guard lock(seen_lock);
  std::erase_if(seen, [](const auto& call) { return call.first == "startup"; });
  const std::vector<std::pair<std::string, std::string>> expected{
      {"echo", R"({"text":"it's </script> \u2028 \"quoted\""})"},
      {"broken", "{}"},
      {"emit", R"({"id":1,"name":"');alert(1);('"})"},
      {"emit", R"({"id":2,"name":"`${x}` \u2028"})"},
  };
  // Fatal on purpose, since the loop below indexes seen by the expected count.
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].first, expected[i].first);
    EXPECT_EQ(json::parse(seen[i].second).value(), json::parse(expected[i].second).value());
  }
}

}  // namespace
