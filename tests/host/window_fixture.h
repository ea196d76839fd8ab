#pragma once

// The real window under Xvfb, driven through WebKitWebDriver: the fixture of the window tests
// and of the interface's end-to-end tests.

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "json/strict.h"
#include "platform/file_lock.h"
#include "support/files.h"
#include "support/ports.h"
#include "support/temp_dir.h"
#include "virtual_display.h"

namespace hosttest {

using Json = nlohmann::json;

// Polls an outside process until the check holds or the limit has passed.
template <class F>
bool wait_for(F check, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!check()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A fresh home, runtime folder and display per test, and a WebKitWebDriver that starts the
// program under test.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    ::chmod(runtime_.path().c_str(), 0700);
    ::setenv("HOME", home_.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);

    ASSERT_FALSE(display_.name().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", display_.name().c_str(), 1);

    const int port = testkit::free_port();
    driver_.emplace(
        std::vector<std::string>{"/usr/bin/WebKitWebDriver", "--port=" + std::to_string(port)}, -1,
        output_file().string());
    ASSERT_TRUE(driver_->started());
    client_.emplace("127.0.0.1", port);
    client_->set_read_timeout(60, 0);
    ASSERT_TRUE(wait_for([&] { return static_cast<bool>(client_->Get("/status")); }))
        << "WebKitWebDriver did not answer";
  }

  // Starts the program with these arguments; the session id, or empty when none started.
  std::string start_session(const std::string& program = TAVELO_BINARY,
                            const std::vector<std::string>& args = {"--automation"}) {
    const Json capabilities{
        {"capabilities",
         {{"alwaysMatch", {{"webkitgtk:browserOptions", {{"binary", program}, {"args", args}}}}}}}};
    const Json answer = call("POST", "/session", capabilities);
    if (!answer.contains("value") || !answer["value"].is_object()) return "";
    return answer["value"].value("sessionId", "");
  }

  void end_session(const std::string& session) {
    call("DELETE", "/session/" + session, std::nullopt);
  }

  // Ends the session and waits until its program has let go of the library, so that the
  // next start may open it.
  void end_session(const std::string& session, const std::filesystem::path& library) {
    end_session(session);
    EXPECT_TRUE(wait_for([&] { return platform::FileLock::take(library.string() + ".lock").ok(); }))
        << "the program kept " << library;
  }

  Json call(const std::string& method, const std::string& path, const std::optional<Json>& body) {
    httplib::Result result = method == "GET" ? client_->Get(path.c_str())
                             : method == "DELETE"
                                 ? client_->Delete(path.c_str())
                                 : client_->Post(path.c_str(), body->dump(), "application/json");
    if (!result) return Json::object();
    return Json::parse(result->body, nullptr, false);
  }

  // Runs script whose last argument is the callback that answers.
  Json script(const std::string& session, const std::string& code, Json args = Json::array()) {
    return call("POST", "/session/" + session + "/execute/async",
                Json{{"script", code}, {"args", std::move(args)}})["value"];
  }

  // The element id of the first match of a CSS selector, or empty.
  std::string element(const std::string& session, const std::string& css) {
    const Json found = call("POST", "/session/" + session + "/element",
                            Json{{"using", "css selector"}, {"value", css}});
    if (!found["value"].is_object() || found["value"].empty()) return "";
    return found["value"].begin()->get<std::string>();
  }

  std::string text_of(const std::string& session, const std::string& css) {
    const std::string found = element(session, css);
    if (found.empty()) return "";
    const Json text =
        call("GET", "/session/" + session + "/element/" + found + "/text", std::nullopt);
    return text["value"].is_string() ? text["value"].get<std::string>() : "";
  }

  // Clicks the first match; false when there is none.
  bool click(const std::string& session, const std::string& css) {
    const std::string found = element(session, css);
    if (found.empty()) return false;
    call("POST", "/session/" + session + "/element/" + found + "/click", Json::object());
    return true;
  }

  // Types keys into the first match as a user would ("\uE007" is Enter).
  bool type(const std::string& session, const std::string& css, const std::string& keys) {
    const std::string found = element(session, css);
    if (found.empty()) return false;
    call("POST", "/session/" + session + "/element/" + found + "/value", Json{{"text", keys}});
    return true;
  }

  // Starts the end-to-end window with the configuration file `config_` and waits for the
  // shell; the session id, or empty.
  std::string open() {
    const std::string session = start_session(TAVELO_E2E, {"--automation", config_});
    if (session.empty()) return session;
    // A machine under load takes a while to start the web view and its page.
    const bool ready = wait_for(
        [&] {
          return script(session,
                        "arguments[0](document.querySelector('.shell[data-ready]') !== null)") ==
                 true;
        },
        std::chrono::seconds(60));
    return ready ? session : std::string();
  }

  // Waits until the page's expression has the expected value.
  bool shows(const std::string& session, const std::string& expression, const Json& expected) {
    return wait_for(
        [&] { return script(session, "arguments[0](" + expression + ")") == expected; });
  }

  Json evaluate(const std::string& session, const std::string& expression) {
    return script(session, "arguments[0](" + expression + ")");
  }

  // Saves a screenshot when TAVELO_SHOTS names a folder; the tests pass without it.
  void shot(const std::string& session, const std::string& name) {
    const char* folder = std::getenv("TAVELO_SHOTS");
    if (!folder) return;
    // Drawn without compositing, the view takes the driver's screenshot at its next paint, which
    // an idle page never makes: an invisible pixel changes colour for a second so that it paints.
    script(session,
           "const dot = document.createElement('div'); dot.style.cssText = 'position: fixed; "
           "left: 0; top: 0; width: 1px; height: 1px; pointer-events: none'; "
           "document.body.append(dot); let frame = 0; const paint = () => { "
           "dot.style.background = frame % 2 ? 'rgba(255, 0, 0, 0)' : 'rgba(0, 0, 255, 0)'; "
           "if (++frame < 60) requestAnimationFrame(paint); else dot.remove(); }; "
           "requestAnimationFrame(paint); arguments[0](true)");
    const Json answer = call("GET", "/session/" + session + "/screenshot", std::nullopt);
    if (!answer["value"].is_string()) return;
    const std::string text = answer["value"].get<std::string>();
    std::string png(text.size(), '\0');
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(png.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (length < 0) return;
    std::size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    png.resize(std::size_t(length) - pad);
    testkit::write_file(std::filesystem::path(folder) / (name + ".png"), png);
  }

  void resize(const std::string& session, int width, int height) {
    call("POST", "/session/" + session + "/window/rect",
         Json{{"width", width}, {"height", height}});
  }

  // The serious and critical findings of axe-core on the page as it is.
  Json scan(const std::string& session) {
    static const std::string axe =
        testkit::read_file(std::filesystem::path(TAVELO_SOURCE_DIR) / "ui" / "node_modules" /
                           "axe-core" / "axe.min.js");
    call("POST", "/session/" + session + "/execute/sync",
         Json{{"script", axe + ";window.__axe = axe;"}, {"args", Json::array()}});
    return script(session, R"JS(
      const done = arguments[0];
      setTimeout(() => window.__axe.run(document, { resultTypes: ['violations'] }).then(
        (result) => done(result.violations.filter((found) => ['serious', 'critical'].includes(found.impact))
          .map((found) => found.id + ': ' + found.nodes.map((node) => node.target.join(' ')).join(', '))),
        (error) => done(String(error))), 400);
    )JS");
  }

  // Where the driver's standard output and error go, with those of the programs it starts.
  std::filesystem::path output_file() const { return runtime_ / "driver-output.log"; }
  std::string output() const { return testkit::read_file(output_file()); }

  std::string config_;  // the end-to-end window's configuration file
  testkit::TempDir home_;
  testkit::TempDir runtime_;
  VirtualDisplay display_;
  std::optional<Child> driver_;
  std::optional<httplib::Client> client_;
};

}  // namespace hosttest
