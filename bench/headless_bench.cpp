// Process start to the `startup` answer through tavelo-driver on a fresh library, against a
// process that only reads and parses the seven shipped data files with nlohmann, in alternating
// rounds of the same run. Usage: headless_bench [DRIVER] [ROUNDS].
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Names relative to the data folder. Each file must exist and hold JSON: an absent one reads as an
// empty text, on which the parse throws, and that ends the child abnormally so that its round
// counts as failed.
const char* const data_files[] = {"catalog.json",      "windows.json", "github.json",
                                  "practical.json",    "monthly.json", "casks.json",
                                  "project_index.json"};

// The peer: read and parse each data file, as bare as it gets.
int bare_parse(const std::filesystem::path& data) {
  std::size_t members = 0;
  for (const char* name : data_files) {
    std::ifstream in(data / name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // size() counts the top-level members of an object or array. The sum gives the parse results a
    // use and becomes the exit code, 1 when all seven are empty.
    members += nlohmann::json::parse(text).size();
  }
  return members > 0 ? 0 : 1;
}

// Runs the program with `input` on its standard input until it closes its output; the
// milliseconds from spawning to the first answer line, or a negative number on failure.
double first_line_ms(const std::vector<std::string>& argv, const std::string& input) {
  int to_child[2];
  int from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads its standard input from the first pipe and writes its standard output to the
  // second; standard error stays shared with this process.
  posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
  // A child that kept the writing end of its own input would never see that input end.
  posix_spawn_file_actions_addclose(&actions, to_child[1]);
  posix_spawn_file_actions_addclose(&actions, from_child[0]);
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  const auto start = Clock::now();
  const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copies of the child's ends go too. While this process held from_child[1], the
  // read loop below would never reach the end of the output.
  close(to_child[0]);
  close(from_child[1]);
  if (spawned != 0) return -1;
  if (!input.empty() &&
      write(to_child[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    return -1;
  }
  // Ends the child's input after the one command, or at once for the bare parse.
  close(to_child[1]);
  char buffer[65536];
  double answered = -1;
  std::size_t total = 0;
  // Reading goes on after the first line until the child closes its output, so the child is not
  // stopped by a full or broken pipe. Only the first newline sets the time.
  for (;;) {
    const ssize_t got = read(from_child[0], buffer, sizeof buffer);
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
    if (answered < 0 && std::find(buffer, buffer + got, '\n') != buffer + got) {
      answered = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
  }
  close(from_child[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  // A child that printed no newline, as the bare parse does, is timed up to its exit instead.
  if (answered < 0) {
    answered = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  // Silence is fine only for a child that was given no input; a driver that got a command and
  // wrote nothing counts as failed.
  return total > 0 || input.empty() ? answered : -1;
}

// Needs at least one value. Nine values give index 4, the middle one; eight also give index 4, the
// upper of the two middle ones.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path data = TAVELO_DATA_DIR;
  // The benchmark starts itself with this flag as the peer, so both sides pay for a process start.
  if (argc > 1 && std::string(argv[1]) == "--bare-parse") return bare_parse(data);
  const std::string driver = argc > 1 ? argv[1] : TAVELO_DRIVER;
  const int rounds = argc > 2 ? std::stoi(argv[2]) : 9;

  const auto folder =
      std::filesystem::temp_directory_path() / ("headless-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    // A script that prints 0 takes the place of sysctl. The inner block closes the stream before
    // the file is made executable and run, since a file still open for writing can't be executed.
    std::ofstream sysctl(folder / "sysctl");
    sysctl << "#!/bin/sh\necho 0\n";
  }
  std::filesystem::permissions(folder / "sysctl", std::filesystem::perms::owner_all);
  const auto config = folder / "config.json";
  // Resolves the link to this program's real path, for starting the peer.
  const auto self = std::filesystem::canonical("/proc/self/exe").string();

  std::vector<double> ours;
  std::vector<double> peer;
  for (int round = 0; round < rounds; ++round) {
    // A fresh library each round, as on a first start.
    std::filesystem::remove_all(folder / "data");
    // Every path but the one of /bin/true lies in the temporary folder, and nothing here creates
    // "no-brew" or "Applications".
    nlohmann::json settings{{"data", (folder / "data").string()},
                            {"downloads", (folder / "Downloads").string()},
                            {"mac",
                             {{"sysctl", (folder / "sysctl").string()},
                              {"brew_arm64", (folder / "no-brew").string()},
                              {"brew_x64", (folder / "no-brew").string()},
                              {"applications", (folder / "Applications").string()},
                              {"open", {"/bin/true"}}}}};
    // The temporary stream is closed at the end of this statement, so the settings are complete on
    // disk before the driver starts.
    std::ofstream(config) << settings.dump();
    const double bare = first_line_ms({self, "--bare-parse"}, "");
    const double answer = first_line_ms({driver, config.string()}, "{\"cmd\":\"startup\"}\n");
    if (bare < 0 || answer < 0) {
      std::fprintf(stderr, "round %d failed\n", round);
      return 1;
    }
    peer.push_back(bare);
    ours.push_back(answer);
    std::printf("round %d: startup answer %.1f ms, bare parse %.1f ms, ratio %.2f\n", round, answer,
                bare, answer / bare);
  }
  std::filesystem::remove_all(folder);
  const double best_ours = *std::min_element(ours.begin(), ours.end());
  const double best_peer = *std::min_element(peer.begin(), peer.end());
  std::printf("best: %.1f ms vs %.1f ms, ratio %.2f\n", best_ours, best_peer,
              best_ours / best_peer);
  std::printf("median: %.1f ms vs %.1f ms, ratio %.2f\n", median(ours), median(peer),
              median(ours) / median(peer));
  return 0;
}
