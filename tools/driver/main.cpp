// tavelo-driver CONFIG: a headless core for end-to-end tests. It builds the shared state from
// the configuration file, then reads one command per line from standard input,
// {"cmd": name, "args": {...}}, and writes one answer line for each: {"ok": value} or
// {"err": "sentence"}. The line {"clock": n} sets the configured wall clock to n Unix seconds
// and answers {"ok": null}. It ends at the end of its input, or once it has answered a command
// that ends the program (a successful update installation).

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/dispatch.h"
#include "app/services.h"
#include "config.h"
#include "json/strict.h"

namespace {

// Appends lines to a file, one whole line at a time. Safe from any thread.
class LineLog {
 public:
  explicit LineLog(std::filesystem::path path) : path_(std::move(path)) {}

  bool append(const std::string& line) {
    std::lock_guard hold(mutex_);
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    return static_cast<bool>(out);
  }

 private:
  std::mutex mutex_;
  std::filesystem::path path_;
};

std::string error_line(const std::string& text) {
  return json::write(json::Ordered{{"err", text}});
}

std::string answer_line(const std::shared_ptr<app::Services>& services,
                        std::atomic<std::int64_t>* clock, const std::string& line) {
  auto request = json::parse(line);
  if (!request) return error_line("request: " + request.error());
  if (!request->is_object()) return error_line("request must be an object");
  if (const auto moved = request->find("clock"); moved != request->end()) {
    if (clock == nullptr) return error_line("no clock is configured");
    if (!moved->is_number_integer()) return error_line("clock must be an integer");
    clock->store(moved->get<std::int64_t>());
    return "{\"ok\":null}";
  }
  const auto cmd = request->find("cmd");
  if (cmd == request->end() || !cmd->is_string()) return error_line("request needs the text cmd");
  const auto args = request->find("args");
  const json::Value arguments = args == request->end() ? json::Value::object() : *args;
  auto answer = app::dispatch(services, cmd->get<std::string>(), arguments);
  if (!answer) return error_line(answer.error());
  return "{\"ok\":" + *answer + "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tavelo-driver CONFIG\n";
    return 2;
  }
  auto config = driver::read_config(argv[1]);
  if (!config) {
    std::cerr << config.error() << '\n';
    return 2;
  }
  std::error_code created;
  std::filesystem::create_directories(config->data, created);
  if (created) {
    std::cerr << "cannot create " << config->data.string() << ": " << created.message() << '\n';
    return 1;
  }

  std::shared_ptr<LineLog> events;
  if (config->events) events = std::make_shared<LineLog>(*config->events);

  app::Host host;
  host.endpoints = config->endpoints;
  host.network = config->network;
  host.mac = config->mac;
  host.emit = [events](const std::string& payload) {
    if (events) events->append(payload);
  };
  host.pick_folder = [picked = config->picked](std::string_view,
                                               const std::optional<std::filesystem::path>&) {
    return picked;
  };

  // A command that ends the program is answered first; then the driver stops reading.
  auto quitting = std::make_shared<std::atomic<bool>>(false);
  host.quit = [quitting] { quitting->store(true); };

  auto clock = std::make_shared<std::atomic<std::int64_t>>(config->clock.value_or(0));
  if (config->clock) host.wall_clock = [clock] { return clock->load(); };
  if (config->connect_timeout) host.connect_timeout = *config->connect_timeout;
  if (config->ai_timeout) host.ai_timeout = *config->ai_timeout;
  if (config->translation_timeout) host.translation_timeout = *config->translation_timeout;

  catalog::Builtin builtin = catalog::builtin();
  if (const auto& texts = config->builtin) {
    builtin = {texts->main, texts->windows, texts->github, texts->practical, texts->projects};
  }
  auto services =
      app::Services::open(config->data / "library.db", config->downloads, builtin, std::move(host));
  if (!services) {
    std::cerr << "Tavelo failed to start: " << services.error() << '\n';
    return 1;
  }

  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    std::string answer;
    try {
      answer = answer_line(*services, config->clock ? clock.get() : nullptr, line);
    } catch (const std::exception& fault) {
      answer = error_line(std::string("request: ") + fault.what());
    }
    std::cout << answer << std::endl;
    if (quitting->load()) break;
  }
  (*services)->shutdown();
  return 0;
}
