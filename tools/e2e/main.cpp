// tavelo-e2e --automation CONFIG: the window of Tavelo for end-to-end tests of the interface,
// started by WebKitWebDriver. It is the program's window and core with everything outside taken
// from the driver's configuration file (tavelo-driver's): the data folder (which also keeps the
// web view's storage), the download folder, built-in data, where the loopback fakes listen, the
// machine's programs, the event log and the folder pick. The page's console messages go to
// standard output. Never installed.

#include <gtk/gtk.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/dispatch.h"
#include "app/services.h"
#include "driver/config.h"
#include "host/asset_table.h"
#include "host/bridge.h"
#include "host/context.h"
#include "host/window.h"
#include "json/strict.h"
#include "store/catalog.h"
#include "web_proxy.h"

namespace {

// Hands each application command of the page to the core, as the program does.
host::Dispatcher dispatcher(const std::shared_ptr<app::Services>& services) {
  return [&services](std::string name, json::Value args, host::Reply reply) {
    const bool handled =
        app::invoke_handler(services, name, std::move(args), [reply](app::Answer answer) {
          if (answer) {
            reply(true, std::move(*answer));
          } else {
            reply(false, answer.error());
          }
        });
    if (!handled) reply(false, app::not_found(name));
  };
}

// Sends the web view's requests through the loopback proxy to the fakes and trusts the fakes'
// certificate for their hosts, so pictures of documents load from the fakes and nothing else.
bool trust_fakes(WebKitWebView* view, const driver::Config& config) {
  const int port = e2e::start_web_proxy(config.network.connect_to, *config.web_log);
  if (port == 0) return false;
  GError* error = nullptr;
  GTlsCertificate* certificate =
      g_tls_certificate_new_from_file(config.web_certificate->c_str(), &error);
  if (!certificate) {
    g_clear_error(&error);
    return false;
  }
  WebKitWebContext* context = webkit_web_view_get_context(view);
  for (const auto& [authority, target] : config.network.connect_to) {
    const std::string name = authority.substr(0, authority.rfind(':'));
    webkit_web_context_allow_tls_certificate_for_host(context, certificate, name.c_str());
  }
  g_object_unref(certificate);
  const std::string address = "http://127.0.0.1:" + std::to_string(port);
  WebKitNetworkProxySettings* settings =
      webkit_network_proxy_settings_new(address.c_str(), nullptr);
  webkit_website_data_manager_set_network_proxy_settings(
      webkit_web_view_get_website_data_manager(view), WEBKIT_NETWORK_PROXY_MODE_CUSTOM, settings);
  webkit_network_proxy_settings_free(settings);
  return true;
}

int refuse(const std::string& line) {
  std::cerr << line << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> file;
  bool automation = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) {
      automation = true;
    } else if (!file) {
      file = argv[i];
    }
  }
  if (!file) return refuse("usage: tavelo-e2e --automation CONFIG");
  auto config = driver::read_config(*file);
  if (!config) return refuse(config.error());
  std::error_code created;
  std::filesystem::create_directories(config->data, created);
  if (created) return refuse("cannot create " + config->data.string() + ": " + created.message());

  auto context = host::build_context_on_thread(
      [] { return host::generated_context(host::embedded_assets()); });
  if (!context) return refuse(context.error());
  if (!gtk_init_check(&argc, &argv)) return refuse("cannot open the display");

  std::shared_ptr<app::Services> services;
  host::Bridge bridge(dispatcher(services));
  host::MainWindow window(*context, context->windows.front(), config->data, bridge, automation);
  // The page's console goes to standard output, so tests see everything the program writes.
  webkit_settings_set_enable_write_console_messages_to_stdout(
      webkit_web_view_get_settings(window.view()), TRUE);
  if (config->web_certificate) {
    if (!trust_fakes(window.view(), *config)) return refuse("cannot set up the web view's proxy");
  }

  app::Host host;
  host.endpoints = config->endpoints;
  if (const auto clock = config->clock) host.wall_clock = [clock] { return *clock; };
  host.network = config->network;
  host.mac = config->mac;
  host.emit = bridge.sink("transfer");
  host.pick_folder = [picked = config->picked](std::string_view,
                                               const std::optional<std::filesystem::path>&) {
    return picked;
  };
  catalog::Builtin builtin = catalog::builtin();
  if (const auto& texts = config->builtin) {
    builtin = {texts->main, texts->windows, texts->github, texts->practical, texts->projects};
  }
  auto opened =
      app::Services::open(config->data / "library.db", config->downloads, builtin, std::move(host));
  if (!opened) return refuse("Tavelo failed to start: " + opened.error());
  services = std::move(*opened);

  gtk_main();
  services->shutdown();
  services.reset();
  return 0;
}
