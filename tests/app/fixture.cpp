#include "fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace apptest {

Core::Core() {
  auto connection = db::Connection::open((folder / "library.db").string());
  if (!connection) throw std::runtime_error(connection.error());
  app::Host host;
  host.open_github = [browser = browser](const std::string& address) {
    return browser->open(address);
  };
  services = std::make_shared<app::Services>(
      Storage{std::move(*connection), Catalog{}, update::Installer{}},
      folder / "Downloads" / "Tavelo", std::move(host));
}

}  // namespace apptest
