#include "fixture.h"

#include <stdexcept>

namespace apptest {

Core::Core() {
  app::Host host;
  host.open_github = [browser = browser](const std::string& address) {
    return browser->open(address);
  };
  host.emit = [events = events](std::string_view name, const std::string& payload) {
    events->record(name, payload);
  };
  auto opened = app::Services::open(database, downloads, data.builtin(), std::move(host));
  if (!opened) throw std::runtime_error("the core did not start: " + opened.error());
  services = std::move(*opened);
}

}  // namespace apptest
