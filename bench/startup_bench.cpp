// Cold start of the real window to the boot screen's `startup` answer, and the memory of the
// whole program (the main process and WebKit's web and network processes) with the interface
// idle, against headless Chromium loading the same built interface page in the same run.
//
// Both sides are timed from the moment their process is started (for the window: the WebDriver
// request that launches it) until a script in the page sees the boot screen leave its reading
// state, and both have their memory read the same way from /proc of the whole process tree
// (every process the run started but the display server and the driver). Chromium gets the
// page's files as they lie on disk through a loopback server: the built page addresses its
// script as /assets/…, which under file:// would point at the root of the disk.

#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "startup/devtools_pipe.h"
#include "startup/process_group.h"
#include "startup/tree_memory.h"
#include "support/ports.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace startup_bench;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr auto kIdle = std::chrono::seconds(3);  // before the memory is read
constexpr auto kPatience = std::chrono::seconds(30);
const char* const kChromium = "/usr/lib/chromium/chromium";

// Resolves once the boot screen has left its reading state: with the error sentence it shows, or
// "shell" when the start-up payload arrived. Gives up after 20 seconds.
const std::string kSettled = R"JS(new Promise((resolve) => {
  const read = () => {
    const alert = document.querySelector('main.boot [role=alert]');
    if (alert) return 'error "' + alert.textContent + '"';
    if (document.querySelector('.shell')) return 'shell';
    return '';
  };
  const now = read();
  if (now) return resolve(now);
  const watcher = new MutationObserver(() => {
    const seen = read();
    if (seen) {
      watcher.disconnect();
      resolve(seen);
    }
  });
  watcher.observe(document, { childList: true, subtree: true, characterData: true });
  setTimeout(() => resolve('timeout'), 20000);
}))JS";

struct Sample {
  double milliseconds = 0;
  std::string state;
  Memory memory;
};

double since(Clock::time_point begun) {
  return std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
}

// A fresh home with its own data, configuration, cache and runtime folders.
std::vector<std::pair<std::string, std::string>> fresh_home(const testkit::TempDir& home) {
  fs::create_directories(home / "runtime");
  ::chmod((home / "runtime").c_str(), 0700);
  return {{"HOME", home.path().string()},
          {"XDG_DATA_HOME", (home / "data").string()},
          {"XDG_CONFIG_HOME", (home / "config").string()},
          {"XDG_CACHE_HOME", (home / "cache").string()},
          {"XDG_RUNTIME_DIR", (home / "runtime").string()}};
}

// Serves the files of the built interface as they lie on disk: plain bytes, never compressed on
// the fly (that would bill the server's compression time to the browser).
void serve_folder(httplib::Server& server, const fs::path& folder) {
  server.Get(R"(/([A-Za-z0-9_./-]*))", [folder](const httplib::Request& request,
                                                httplib::Response& response) {
    const std::string name = request.matches[1];
    const fs::path file = folder / name;
    std::ifstream in;
    if (name.find("..") == std::string::npos && fs::is_regular_file(file))
      in.open(file, std::ios::binary);
    if (!in.is_open()) {
      response.status = 404;
      return;
    }
    auto bytes = std::make_shared<std::string>(std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>());
    static const std::map<std::string, std::string> types{{".html", "text/html; charset=utf-8"},
                                                          {".js", "text/javascript"},
                                                          {".css", "text/css"},
                                                          {".svg", "image/svg+xml"}};
    const auto type = types.find(file.extension().string());
    response.set_content_provider(
        bytes->size(), type == types.end() ? "application/octet-stream" : type->second,
        [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          return sink.write(bytes->data() + offset, length);
        });
  });
}

// An Xvfb server on a display number it picks itself; empty when it did not start.
std::string start_display(std::optional<ProcessGroup>& server) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return "";
  server.emplace(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0",
                                          "1600x1000x24", "-nolisten", "tcp", "-auth", "/dev/null"},
                 ProcessGroup::Options{environment_with({}), {{fds[1], 3}}, true});
  ::close(fds[1]);
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  char c;
  while (server->started() && ::poll(&wait, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 &&
         c != '\n')
    number += c;
  ::close(fds[0]);
  return number.empty() ? "" : ":" + number;
}

// One start of the window through WebKitWebDriver, which launches it with `--automation`.
std::optional<Sample> run_window(const std::string& display, pid_t display_server) {
  testkit::TempDir home;
  auto variables = fresh_home(home);
  variables.emplace_back("DISPLAY", display);
  const int port = testkit::free_port();
  ProcessGroup driver({"/usr/bin/WebKitWebDriver", "--port=" + std::to_string(port)},
                      {environment_with(variables), {}, true});
  if (!driver.started()) {
    std::fprintf(stderr, "WebKitWebDriver did not start\n");
    return std::nullopt;
  }
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(2, 0);
  client.set_read_timeout(std::chrono::duration_cast<std::chrono::seconds>(kPatience).count(), 0);
  const auto ready_by = Clock::now() + std::chrono::seconds(20);
  while (!client.Get("/status")) {
    if (Clock::now() > ready_by) {
      std::fprintf(stderr, "WebKitWebDriver did not answer\n");
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  const Json capabilities{{"capabilities",
                           {{"alwaysMatch",
                             {{"webkitgtk:browserOptions",
                               {{"binary", TAVELO_BINARY}, {"args", {"--automation"}}}}}}}}};
  const Json script{{"script", "const done = arguments[0]; " + kSettled + ".then(done);"},
                    {"args", Json::array()}};

  const auto begun = Clock::now();
  const httplib::Result created = client.Post("/session", capabilities.dump(), "application/json");
  const Json session = created ? Json::parse(created->body, nullptr, false) : Json();
  const std::string id = session.is_object() && session["value"].is_object()
                             ? session["value"].value("sessionId", "")
                             : "";
  if (id.empty()) {
    std::fprintf(stderr, "the window did not start under WebKitWebDriver\n");
    return std::nullopt;
  }
  const httplib::Result answered =
      client.Post("/session/" + id + "/execute/async", script.dump(), "application/json");
  Sample sample;
  sample.milliseconds = since(begun);
  const Json answer = answered ? Json::parse(answered->body, nullptr, false) : Json();
  sample.state = answer.is_object() && answer["value"].is_string()
                     ? answer["value"].get<std::string>()
                     : "no answer";

  std::this_thread::sleep_for(kIdle);
  sample.memory =
      memory_of(process_tree_except(::getpid(), {::getpid(), display_server, driver.pid()}));
  client.Delete("/session/" + id);
  if (!driver.end()) std::fprintf(stderr, "WebKitWebDriver's processes had to be killed\n");
  if (!end_strays({display_server}))
    std::fprintf(stderr, "the window left processes that had to be killed\n");
  return sample;
}

// One start of headless Chromium on the page, driven over its DevTools pipe.
std::optional<Sample> run_chromium(const std::string& page, pid_t display_server) {
  testkit::TempDir home;
  fs::create_directories(home / "profile");
  DevToolsPipe pipe;
  if (!pipe.open()) return std::nullopt;
  std::vector<std::string> argv{kChromium,
                                "--headless",
                                "--disable-gpu",
                                "--disable-quic",
                                "--no-first-run",
                                "--disable-background-networking",
                                "--disable-component-update",
                                "--disable-sync",
                                "--user-data-dir=" + (home / "profile").string(),
                                "--remote-debugging-pipe"};
  if (::geteuid() == 0) argv.push_back("--no-sandbox");
  argv.push_back(page);

  const auto begun = Clock::now();
  const auto deadline = begun + kPatience;
  ProcessGroup browser(argv, {environment_with(fresh_home(home)),
                              {{pipe.browser_reads(), 3}, {pipe.browser_writes(), 4}},
                              true});
  pipe.close_browser_ends();
  if (!browser.started()) {
    std::fprintf(stderr, "chromium did not start\n");
    return std::nullopt;
  }

  std::string session;
  while (session.empty() && Clock::now() < deadline) {
    const std::optional<Json> targets =
        pipe.call("Target.getTargets", Json::object(), "", deadline);
    if (!targets) break;
    for (const Json& target :
         targets->value("result", Json::object()).value("targetInfos", Json::array())) {
      if (target.value("type", "") != "page") continue;
      const std::optional<Json> attached =
          pipe.call("Target.attachToTarget",
                    {{"targetId", target.value("targetId", "")}, {"flatten", true}}, "", deadline);
      if (attached) session = attached->value("result", Json::object()).value("sessionId", "");
      break;
    }
  }
  if (session.empty()) {
    std::fprintf(stderr, "chromium showed no page\n");
    return std::nullopt;
  }
  // Asked before the page's own document is parsed, the blank document before it answers; so
  // the question waits for the page's DOMContentLoaded, by which its module script has run.
  const auto ask = [&](const std::string& expression) -> std::optional<Json> {
    const std::optional<Json> answer =
        pipe.call("Runtime.evaluate",
                  {{"expression", expression}, {"awaitPromise", true}, {"returnByValue", true}},
                  session, deadline);
    if (!answer) return std::nullopt;
    return answer->value("result", Json::object())
        .value("result", Json::object())
        .value("value", Json());
  };
  const std::string on_page = "location.href === " + Json(page).dump();
  Sample sample;
  if (!pipe.call("Page.enable", Json::object(), session, deadline)) return std::nullopt;
  for (;;) {
    const std::optional<Json> loaded = ask(on_page + " && document.readyState !== 'loading'");
    if (!loaded) break;
    if (*loaded == true) {
      const std::optional<Json> state = ask(kSettled);
      if (state && state->is_string()) sample.state = state->get<std::string>();
      break;
    }
    if (!pipe.wait_for("Page.domContentEventFired", session, deadline)) break;
  }
  sample.milliseconds = since(begun);
  if (sample.state.empty()) sample.state = "no answer";

  std::this_thread::sleep_for(kIdle);
  sample.memory = memory_of(process_tree_except(::getpid(), {::getpid(), display_server}));
  if (!browser.end()) std::fprintf(stderr, "chromium's processes had to be killed\n");
  if (!end_strays({display_server}))
    std::fprintf(stderr, "chromium left processes that had to be killed\n");
  return sample;
}

template <class Field>
double median(const std::vector<Sample>& samples, Field field) {
  std::vector<double> values;
  for (const Sample& sample : samples) values.push_back(field(sample));
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void print_row(const char* what, const char* unit, double ours, std::optional<double> peer) {
  if (peer) {
    std::printf("%-30s %10.1f %-3s %10.1f %-3s %8.2f\n", what, ours, unit, *peer, unit,
                ours / *peer);
  } else {
    std::printf("%-30s %10.1f %-3s %14s %8s\n", what, ours, unit, "-", "-");
  }
}

// The states each side ended in, once per distinct state.
std::string states(const std::vector<Sample>& samples) {
  std::vector<std::string> seen;
  for (const Sample& sample : samples) {
    if (std::find(seen.begin(), seen.end(), sample.state) == seen.end())
      seen.push_back(sample.state);
  }
  std::string joined;
  for (const std::string& state : seen) joined += (joined.empty() ? "" : ", ") + state;
  return joined;
}

void on_signal(int) {
  end_all_groups_now();
  ::_exit(130);
}

}  // namespace

int main() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, on_signal);
  // Helpers that leave their group (Chromium's crash handlers) come back to us, to be counted
  // with their program and ended with it.
  if (!adopt_orphans()) {
    std::fprintf(stderr, "cannot become the reaper of our orphans\n");
    return 1;
  }
  const fs::path dist = TAVELO_UI_DIST;
  if (!fs::exists(dist / "index.html")) {
    std::fprintf(stderr, "the built interface is missing: %s\n", (dist / "index.html").c_str());
    return 1;
  }

  std::optional<ProcessGroup> display_server;
  const std::string display = start_display(display_server);
  if (display.empty()) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 1;
  }

  // The built page needs its absolute /assets/ addresses served: from file:// they would point at
  // the root of the disk and its script would never run.
  const bool chromium = fs::exists(kChromium);
  if (!chromium) std::printf("chromium not found\n");
  httplib::Server server;
  serve_folder(server, dist);
  const int server_port = server.bind_to_any_port("127.0.0.1");
  if (server_port <= 0) {
    std::fprintf(stderr, "cannot serve the page on loopback\n");
    return 1;
  }
  std::thread serving([&] { server.listen_after_bind(); });
  const auto listening_by = Clock::now() + std::chrono::seconds(5);
  while (!server.is_running() && Clock::now() < listening_by)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::string page = "http://127.0.0.1:" + std::to_string(server_port) + "/index.html";

  // One uncounted start of each first, so both find their program files in the page cache.
  std::vector<Sample> ours;
  std::vector<Sample> peer;
  bool failed = false;
  for (int run = 0; run <= kRuns && !failed; ++run) {
    const std::optional<Sample> window = run_window(display, display_server->pid());
    const std::optional<Sample> browser =
        chromium ? run_chromium(page, display_server->pid()) : std::nullopt;
    failed = !window || (chromium && !browser);
    if (failed || run == 0) continue;
    ours.push_back(*window);
    std::printf("run %d: Tavelo %7.1f ms %6.1f MiB PSS (%d processes)", run, window->milliseconds,
                window->memory.pss_mib, window->memory.processes);
    if (browser) {
      peer.push_back(*browser);
      std::printf(" | Chromium %7.1f ms %6.1f MiB PSS (%d processes)", browser->milliseconds,
                  browser->memory.pss_mib, browser->memory.processes);
    }
    std::printf("\n");
  }
  server.stop();
  serving.join();
  display_server.reset();
  end_strays({});
  if (failed) return 1;

  const auto peer_median = [&](auto field) -> std::optional<double> {
    if (peer.empty()) return std::nullopt;
    return median(peer, field);
  };
  const auto time = [](const Sample& sample) { return sample.milliseconds; };
  const auto pss = [](const Sample& sample) { return sample.memory.pss_mib; };
  const auto rss = [](const Sample& sample) { return sample.memory.rss_mib; };
  std::printf(
      "\nmedians of %d runs, each with a fresh data folder; memory read %lld s after the boot "
      "screen settled\n",
      kRuns, static_cast<long long>(kIdle.count()));
  std::printf("%-30s %14s %14s %8s\n", "", "Tavelo", "Chromium", "ratio");
  print_row("cold start to startup answer", "ms", median(ours, time), peer_median(time));
  print_row("memory, PSS of all processes", "MiB", median(ours, pss), peer_median(pss));
  print_row("memory, RSS summed (shared x n)", "MiB", median(ours, rss), peer_median(rss));
  std::printf("boot screen left reading with: Tavelo %s", states(ours).c_str());
  if (!peer.empty()) std::printf("; Chromium %s", states(peer).c_str());
  std::printf("\n");
  return 0;
}
