// Cold start of the real window to the boot screen leaving its reading state (the interface's
// first `startup` answer shown), and the memory of the whole program (the main process and
// WebKit's web and network processes) with the interface idle, against two peers started in the
// same run: a minimal GTK 3 + WebKitGTK window whose page sends one message to the host and shows
// its answer (the engine's own share of the time), and headless Chromium loading the same built
// interface page.
//
// The two windows run as they do for a user, with no driver inside: each is timed from the
// moment its process is started until its window shows content on the screen (the interface's
// sidebar, the minimal page's answer), watched on the X server. Chromium is timed from its start
// until a script in the page sees the boot screen leave its reading state; without the window's
// bridge the page shows its failure sentence, which is the same page leaving its reading state.
// Memory is read the same way for all three from /proc of the whole process tree (every process
// the run started but the display server). Chromium gets the page's files as they lie on disk
// through a loopback server: the built page addresses its script as /assets/…, which under
// file:// would point at the root of the disk.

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
#include "startup/screen_watch.h"
#include "startup/tree_memory.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace startup_bench;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 7;
constexpr int kWidth = 1220;  // the window's size; the minimal window takes the same
constexpr int kHeight = 830;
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
  double middle_milliseconds = 0;  // the window's middle first drawn (the boot screen)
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

// One start of a window program, timed from its start until its window shows content on the
// screen; the memory of all its processes read once it has been idle for a while.
std::optional<Sample> run_window(const std::string& program, const std::string& display,
                                 ScreenWatch& screen, pid_t display_server) {
  testkit::TempDir home;
  auto variables = fresh_home(home);
  variables.emplace_back("DISPLAY", display);
  screen.reset();
  const auto begun = Clock::now();
  ProcessGroup window({program}, {environment_with(variables), {}, true});
  if (!window.started()) {
    std::fprintf(stderr, "%s did not start\n", program.c_str());
    return std::nullopt;
  }
  const auto shown = screen.wait_for_content(kWidth, kHeight, begun + kPatience);
  if (!shown) {
    std::fprintf(stderr, "%s showed nothing\n", program.c_str());
    return std::nullopt;
  }
  Sample sample;
  const auto after = [&](Clock::time_point at) {
    return std::chrono::duration<double, std::milli>(at - begun).count();
  };
  sample.milliseconds = after(shown->content);
  if (shown->middle) sample.middle_milliseconds = after(*shown->middle);
  sample.state = "shown";
  std::this_thread::sleep_for(kIdle);
  sample.memory = memory_of(process_tree_except(::getpid(), {::getpid(), display_server}));
  if (!window.end()) std::fprintf(stderr, "%s had to be killed\n", program.c_str());
  if (!end_strays({display_server}))
    std::fprintf(stderr, "%s left processes that had to be killed\n", program.c_str());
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
                                "--window-size=1220,830",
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

// The best (smallest) and the median of one field over the runs.
struct Figures {
  double best = 0;
  double median = 0;
};

template <class Field>
std::optional<Figures> figures(const std::vector<Sample>& samples, Field field) {
  if (samples.empty()) return std::nullopt;
  std::vector<double> values;
  for (const Sample& sample : samples) values.push_back(field(sample));
  std::sort(values.begin(), values.end());
  return Figures{values.front(), values[values.size() / 2]};
}

void print_figures(const char* who, const std::optional<Figures>& seen) {
  if (seen) std::printf("  %-28s %10.1f %10.1f\n", who, seen->best, seen->median);
}

void print_ratio(const char* who, const std::optional<Figures>& ours,
                 const std::optional<Figures>& peer) {
  if (ours && peer)
    std::printf("  %-28s %10.2f %10.2f\n", who, ours->best / peer->best,
                ours->median / peer->median);
}

// The states a side ended in, once per distinct state.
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

void print_sample(const char* who, const std::optional<Sample>& sample) {
  if (sample)
    std::printf(" | %s %7.1f ms %6.1f MiB PSS (%d processes)", who, sample->milliseconds,
                sample->memory.pss_mib, sample->memory.processes);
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

  std::optional<ScreenWatch> screen = ScreenWatch::open(display);
  if (!screen) {
    std::fprintf(stderr, "cannot watch the display %s\n", display.c_str());
    return 1;
  }

  // One uncounted start of each first, so all find their program files in the page cache. The
  // three alternate within each round, so that a busy moment of the machine meets all of them.
  std::vector<Sample> ours;
  std::vector<Sample> minimal;
  std::vector<Sample> browser;
  bool failed = false;
  for (int run = 0; run <= kRuns && !failed; ++run) {
    const std::optional<Sample> window =
        run_window(TAVELO_BINARY, display, *screen, display_server->pid());
    const std::optional<Sample> engine =
        run_window(TAVELO_MINIMAL_WINDOW, display, *screen, display_server->pid());
    const std::optional<Sample> chromium_sample =
        chromium ? run_chromium(page, display_server->pid()) : std::nullopt;
    failed = !window || !engine || (chromium && !chromium_sample);
    if (failed || run == 0) continue;
    ours.push_back(*window);
    minimal.push_back(*engine);
    if (chromium_sample) browser.push_back(*chromium_sample);
    std::printf("run %d", run);
    print_sample("Tavelo", window);
    print_sample("minimal window", engine);
    print_sample("Chromium", chromium_sample);
    std::printf("\n");
  }
  server.stop();
  serving.join();
  screen.reset();
  display_server.reset();
  end_strays({});
  if (failed) return 1;

  const auto time = [](const Sample& sample) { return sample.milliseconds; };
  const auto pss = [](const Sample& sample) { return sample.memory.pss_mib; };
  const auto rss = [](const Sample& sample) { return sample.memory.rss_mib; };
  const auto distinct = [](const Sample& sample) { return sample.memory.distinct_mib; };
  std::printf(
      "\n%d runs, each with a fresh data folder; memory read %lld s after the content showed\n",
      kRuns, static_cast<long long>(kIdle.count()));
  std::printf("%-30s %10s %10s\n", "", "best", "median");
  const struct {
    const char* title;
    double (*field)(const Sample&);
  } rows[] = {{"start to the startup answer shown, ms", time},
              {"memory, PSS of all processes, MiB", pss},
              {"memory, RSS summed (shared x n), MiB", rss},
              {"memory, distinct pages of all processes, MiB", distinct}};
  for (const auto& row : rows) {
    const auto tavelo = figures(ours, row.field);
    const auto engine = figures(minimal, row.field);
    const auto chromium_figures = figures(browser, row.field);
    std::printf("%s\n", row.title);
    print_figures("Tavelo", tavelo);
    print_figures("minimal window", engine);
    print_figures("Chromium", chromium_figures);
    print_ratio("Tavelo / minimal window", tavelo, engine);
    print_ratio("Tavelo / Chromium", tavelo, chromium_figures);
  }
  // Where the window's time goes: up to its page's first drawing (engine, page script, boot
  // screen) and from there to the answer shown (the `startup` answer and the first view).
  const bool boot_seen = std::all_of(ours.begin(), ours.end(), [](const Sample& sample) {
    return sample.middle_milliseconds > 0;
  });
  if (boot_seen) {
    const auto boot =
        figures(ours, [](const Sample& sample) { return sample.middle_milliseconds; });
    const auto rest = figures(ours, [](const Sample& sample) {
      return sample.milliseconds - sample.middle_milliseconds;
    });
    std::printf("Tavelo's start split at its boot screen's first drawing, ms\n");
    print_figures("start to the boot screen", boot);
    print_figures("boot screen to the answer", rest);
  }
  if (!browser.empty())
    std::printf("Chromium's page left reading with: %s\n", states(browser).c_str());
  return 0;
}
