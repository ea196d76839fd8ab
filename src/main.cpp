// The entry routine: builds the application context on its own thread, keeps one instance per
// user, opens the window "main", builds the shared state and runs the event loop.

#include <gtk/gtk.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app/dispatch.h"
#include "app/services.h"
#include "download/macos_machine.h"
#include "host/asset_table.h"
#include "host/bridge.h"
#include "host/context.h"
#include "host/folder_picker.h"
#include "host/gate.h"
#include "host/main_thread.h"
#include "host/single_instance.h"
#include "host/window.h"
#include "json/strict.h"
#include "platform/folders.h"
#include "store/catalog.h"

namespace {

constexpr int failed_start = 101;

[[noreturn]] void fatal(const std::string& line) {
  std::cerr << line << "\n";
  std::exit(failed_start);
}

// The first steps of the set-up hook: the per-user application-data folder, created with its
// parents. The window keeps its web data there.
Result<std::filesystem::path> data_folder() {
  auto folder = platform::data_folder();
  if (!folder) return folder;
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  if (error) return fail(folder->string() + ": " + error.message());
  return folder;
}

// The rest of the set-up hook, once the window exists: the library inside the data folder and
// the Downloads folder joined with "Tavelo" as the default download folder.
Result<std::shared_ptr<app::Services>> open_services(const std::filesystem::path& folder,
                                                     app::Host host) {
  const auto database = folder / "library.db";
  auto downloads = platform::downloads_folder();
  if (!downloads) return std::move(downloads).take_error();
  return app::Services::open(database, *downloads / "Tavelo", catalog::builtin(), std::move(host));
}

// Hands each application command of the page to the core; a name the core does not handle
// is answered as not found. Commands arrive only once the shared state exists. When a command
// asked the program to end, the end is queued on the main thread behind its answer.
host::Dispatcher dispatcher(const std::shared_ptr<app::Services>& services,
                            std::shared_ptr<std::atomic<bool>> quitting) {
  return [&services, quitting](std::string name, json::Value args, host::Reply reply) {
    const bool handled =
        app::invoke_handler(services, name, std::move(args), [reply, quitting](app::Answer answer) {
          if (answer) {
            reply(true, std::move(*answer));
          } else {
            reply(false, answer.error());
          }
          if (quitting->exchange(false)) host::on_main_thread([] { gtk_main_quit(); });
        });
    if (!handled) reply(false, app::not_found(name));
  };
}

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
  auto context = host::build_context_on_thread(
      [] { return host::generated_context(host::embedded_assets()); });
  if (!context) fatal(context.error());

  auto socket = host::instance_socket_path(context->identifier);
  if (!socket) fatal("Tavelo failed to start: " + socket.error());
  host::InstanceGuard::Role role = host::InstanceGuard::Role::first;
  auto guard = host::InstanceGuard::acquire(*socket, role);
  if (!guard) fatal("Tavelo failed to start: " + guard.error());
  if (role == host::InstanceGuard::Role::handed_over) return 0;

  if (!gtk_init_check(&argc, &argv)) fatal("Tavelo failed to start: cannot open the display");
  auto folder = data_folder();
  if (!folder) fatal("Tavelo failed to set up: " + folder.error());

  std::shared_ptr<app::Services> services;
  auto quitting = std::make_shared<std::atomic<bool>>(false);
  host::Bridge bridge(dispatcher(services, quitting));
  host::MainWindow window(*context, context->windows.front(), *folder, bridge, automation);

  app::Host host;
  host.mac = macos::host();
  host.emit = bridge.sink("transfer");
  host.pick_folder = host::folder_picker(window.window());
  host.quit = [quitting] { quitting->store(true); };
  auto opened = open_services(*folder, std::move(host));
  if (!opened) fatal("Tavelo failed to set up: " + opened.error());
  services = std::move(*opened);

  (*guard)->watch([&window] { window.raise(); });
  gtk_main();
  // The library's lock goes before the single-instance guard, so a new instance that the
  // guard lets start finds the library free.
  services->shutdown();
  services.reset();
  return 0;
}
