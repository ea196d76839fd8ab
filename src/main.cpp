// The entry routine: builds the application context on its own thread, keeps one instance per
// user, opens the window "main", builds the shared state and runs the event loop.

#include <gtk/gtk.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "app/dispatch.h"
#include "app/services.h"
#include "download/macos_machine.h"
#include "host/asset_table.h"
#include "host/bridge.h"
#include "host/context.h"
#include "host/folder_picker.h"
#include "host/gate.h"
#include "host/late_dispatcher.h"
#include "host/main_thread.h"
#include "host/single_instance.h"
#include "host/window.h"
#include "json/strict.h"
#include "platform/folders.h"
#include "store/catalog.h"

namespace {

constexpr int failed_start = 101;

// Start-up ends here whichever thread fails; the process goes at once, without running the
// destructors of state that other threads may still be using.
[[noreturn]] void fatal(const std::string& line) {
  std::cerr << line << "\n";
  std::cerr.flush();
  std::_Exit(failed_start);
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

using Opened = Result<std::shared_ptr<app::Services>>;

// The rest of the set-up hook: the library inside the data folder and the Downloads folder
// joined with "Tavelo" as the default download folder.
Opened open_services(const std::filesystem::path& folder, app::Host host) {
  const auto database = folder / "library.db";
  auto downloads = platform::downloads_folder();
  if (!downloads) return std::move(downloads).take_error();
  return app::Services::open(database, *downloads / "Tavelo", catalog::builtin(), std::move(host));
}

// Hands each application command of the page to the core; a name the core does not handle
// is answered as not found. When a command asked the program to end, the end is queued on the
// main thread behind its answer.
host::Dispatcher dispatcher(std::shared_ptr<app::Services> services,
                            std::shared_ptr<std::atomic<bool>> quitting) {
  return [services = std::move(services), quitting](std::string name, json::Value args,
                                                    host::Reply reply) {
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

  // This is the one instance now, so the library may be opened and its transfers repaired:
  // on a thread of its own, while the window and its web engine start.
  auto folder = data_folder();
  if (!folder) fatal("Tavelo failed to set up: " + folder.error());
  auto quitting = std::make_shared<std::atomic<bool>>(false);
  host::LateDispatcher commands;
  host::Bridge bridge(commands.dispatcher());
  app::Host host;
  host.mac = macos::host();
  host.emit = bridge.sink("transfer");
  host.quit = [quitting] { quitting->store(true); };
  // The window's folder picker, bound once the window exists, which is before any command runs.
  auto picker = std::make_shared<platform::FolderPicker>();
  host.pick_folder = [picker](std::string_view title,
                              const std::optional<std::filesystem::path>& start) {
    return *picker ? (*picker)(title, start) : std::optional<std::filesystem::path>();
  };
  std::promise<Opened> opening;
  std::future<Opened> opened = opening.get_future();
  std::shared_ptr<app::Services> services;
  // Runs on the main thread once the library is open: a failure ends start-up; otherwise the
  // commands the page sent meanwhile are answered, in order, and later ones go straight on.
  const auto arrived = [&] {
    if (!opened.valid()) return;
    Opened result = opened.get();
    if (!result) fatal("Tavelo failed to set up: " + result.error());
    services = std::move(*result);
    commands.open(dispatcher(services, quitting));
  };
  const auto open = [&opening, &arrived, folder = *folder, parts = std::move(host)]() mutable {
    try {
      opening.set_value(open_services(folder, std::move(parts)));
    } catch (const std::exception& fault) {
      opening.set_value(fail(fault.what()));
    }
    host::on_main_thread(arrived);
  };
  std::thread opener;
  try {
    opener = std::thread(std::move(open));
  } catch (const std::system_error& fault) {
    fatal(std::string("Tavelo failed to set up: unable to create thread: ") + fault.what());
  }

  if (!gtk_init_check(&argc, &argv)) fatal("Tavelo failed to start: cannot open the display");
  host::MainWindow window(*context, context->windows.front(), *folder, bridge, automation);
  *picker = host::folder_picker(window.window());

  (*guard)->watch([&window] { window.raise(); });
  gtk_main();
  // A window closed before the library was open still lets the library go first.
  opener.join();
  arrived();
  // The library's lock goes before the single-instance guard, so a new instance that the
  // guard lets start finds the library free.
  services->shutdown();
  services.reset();
  return 0;
}
