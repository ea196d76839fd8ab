// The icon commands through the driver, against the loopback fakes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "driver_support.h"
#include "fakes/fake_host.h"
#include "json/strict.h"
#include "monthly/icons/thumbnail.h"
#include "support/files.h"
#include "support/mac_config.h"
#include "support/network_config.h"
#include "support/temp_dir.h"
#include "text/base64.h"

extern char** environ;

namespace {

// Both repositories serve this same drawing, so a single expected thumbnail fits every successful
// answer.
const std::string drawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
                            R"(<circle cx="32" cy="32" r="20" fill="#2060ff"/></svg>)";

TEST(DriverIcons, SearchesStoresAndAnswersIcons) {
  testkit::TempDir folder;
  fakes::FakeHost https;
  // The loop variable is a std::string, not a character pointer, so that the address below can be
  // joined with +.
  for (const std::string repo : {"acme/site", "TwiN/gatus"}) {
    const std::string raw = "https://raw.githubusercontent.com/" + repo + "/HEAD/";
    // The README names its image by a relative path. The driver has to resolve it against the
    // repository's HEAD address to reach the second route.
    https.route(raw + "README.md", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("<img src=\"assets/logo.svg\">", "text/plain");
    });
    https.route(raw + "assets/logo.svg", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(drawing, "image/svg+xml");
    });
  }
  const json::Value config{
      {"data", (folder / "data").string()},
      {"downloads", (folder / "Downloads" / "Tavelo").string()},
      {"builtin", apptest::write_builtin(folder.path())},
      {"network", testkit::network_config(https.net_config())},
      {"mac", testkit::mac_config(folder.path(), "/bin/false", json::Value::array({"/bin/true"}))},
  };
  testkit::write_file(folder / "config.json", json::write(config));

  // The order of the first three commands matters. The cached lookup finds nothing at first, the
  // uncached one searches and stores the icon, and the next cached one finds it although the name
  // is written "ACME/Site".
  const auto [status, output] =
      apptest::run_driver(folder, folder / "config.json",
                          R"({"cmd":"public_icon","args":{"repo":"acme/site","cached":true}})"
                          "\n"
                          R"({"cmd":"public_icon","args":{"repo":"acme/site","cached":false}})"
                          "\n"
                          R"({"cmd":"public_icon","args":{"repo":"ACME/Site","cached":true}})"
                          "\n"
                          R"({"cmd":"monthly_icons","args":{"repos":["TwiN/gatus"]}})"
                          "\n"
                          R"({"cmd":"monthly_icons","args":{"repos":["acme/site"]}})"
                          "\n");
  EXPECT_EQ(status, 0);
  // The expected icon is made with the program's own thumbnail code, so the test checks that the
  // right drawing travels through, not how it is rendered.
  const std::string icon = text::base64(monthly::icons::thumbnail(drawing).value());
  // The single icon is a bare string, while monthly_icons answers an object keyed by repository.
  // The last command fails because acme/site is not in the monthly list, even though its icon is
  // already stored; the exit status is still 0.
  EXPECT_EQ(output,
            "{\"ok\":null}\n"
            "{\"ok\":\"" +
                icon +
                "\"}\n"
                "{\"ok\":\"" +
                icon +
                "\"}\n"
                "{\"ok\":{\"TwiN/gatus\":\"" +
                icon +
                "\"}}\n"
                "{\"err\":\"月刊未收录该仓库\"}\n");
}

}  // namespace
