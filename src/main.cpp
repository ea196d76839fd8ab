// The entry routine: builds the application context on its own thread, keeps one instance per
// user, opens the window "main" and runs the event loop.

#include <gtk/gtk.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "host/asset_table.h"
#include "host/bridge.h"
#include "host/context.h"
#include "host/gate.h"
#include "host/single_instance.h"
#include "host/window.h"
#include "platform/folders.h"

namespace {

constexpr int failed_start = 101;

[[noreturn]] void fatal(const std::string& line) {
  std::cerr << line << "\n";
  std::exit(failed_start);
}

// The set-up hook: the per-user application-data folder, created with its parents.
Result<std::filesystem::path> setup() {
  auto folder = platform::data_folder();
  if (!folder) return folder;
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  if (error) return fail(folder->string() + ": " + error.message());
  return folder;
}

// Until the core's command table is connected, every application command is unknown.
void dispatch(std::string name, std::string, host::Reply reply) { reply(false, host::not_found(name)); }

// WebDriver starts the program with this argument; only then may the view be driven.
bool started_by_webdriver(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool automation = started_by_webdriver(argc, argv);
  auto context = host::build_context_on_thread([] { return host::generated_context(host::embedded_assets()); });
  if (!context) fatal(context.error());

  auto socket = host::instance_socket_path(context->identifier);
  if (!socket) fatal("Tavelo failed to start: " + socket.error());
  host::InstanceGuard::Role role = host::InstanceGuard::Role::first;
  auto guard = host::InstanceGuard::acquire(*socket, role);
  if (!guard) fatal("Tavelo failed to start: " + guard.error());
  if (role == host::InstanceGuard::Role::handed_over) return 0;

  if (!gtk_init_check(&argc, &argv)) fatal("Tavelo failed to start: cannot open the display");
  auto folder = setup();
  if (!folder) fatal("Tavelo failed to set up: " + folder.error());

  host::Bridge bridge(dispatch);
  host::MainWindow window(*context, context->windows.front(), *folder, bridge, automation);
  (*guard)->watch([&window] { window.raise(); });
  gtk_main();
  return 0;
}
