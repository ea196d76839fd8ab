#pragma once

// The fixture of the interface's view tests: the end-to-end window on the built-in data with
// the outside hosts served by one loopback fake, and the steps these tests share.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fakes/fake_host.h"
#include "project/resolve_fixture.h"
#include "support/files.h"
#include "support/mac_config.h"
#include "support/network_config.h"
#include "window_fixture.h"

namespace hosttest {

// A latest-release answer of the code host, published in November 2026, with one file and
// these notes.
inline std::string hosted_release(const std::string& repo, const std::string& tag,
                                  const std::string& file, const std::string& notes,
                                  const Json& digest = nullptr, const Json& size = 4096) {
  Json asset = testkit::hosted_asset(repo, tag, file, digest, size);
  asset["created_at"] = "2026-11-01T10:00:00Z";
  return testkit::hosted_release(repo, tag, {asset},
                                 Json{{"created_at", "2026-11-01T09:00:00Z"},
                                      {"published_at", "2026-11-01T09:30:00Z"},
                                      {"body", notes}});
}

class Views : public Window {
 protected:
  void SetUp() override {
    Window::SetUp();
    if (HasFatalFailure()) return;
    const std::filesystem::path folder = home_.path();
    Json config{
        {"data", (folder / "appdata").string()},
        {"downloads", (folder / "Downloads").string()},
        {"network", testkit::network_config(https_.net_config())},
        {"mac", testkit::mac_config(folder, "/bin/false", Json::array({"/bin/true"}))},
    };
    configure(config);
    data_ = folder / "appdata";
    config_ = (folder / "config.json").string();
    testkit::write_file(config_, config.dump());
  }

  // Adds to or changes the configuration before it is written.
  virtual void configure(Json& /*config*/) {}

  // Clicks the first button whose text is `label` inside the element `scope` selects.
  bool press(const std::string& session, const std::string& label,
             const std::string& scope = "body") {
    return shows(session,
                 "(() => { const found = [...document.querySelectorAll(" + Json(scope).dump() +
                     " + ' button')].find((b) => b.textContent.trim() === " + Json(label).dump() +
                     " && !b.disabled); if (found) found.click(); return !!found; })()",
                 true);
  }

  // Sets the theme and waits until the colours' transitions have ended (spinners run on, and
  // with `settled_` set only the transitions inside the elements it selects are waited for).
  void theme(const std::string& session, const char* name) {
    script(session, std::string("document.documentElement.dataset.theme = '") + name +
                        "'; setTimeout(() => arguments[0](true), 100)");
    const std::string inside =
        settled_.empty() ? "" : " && a.effect?.target?.closest?.(" + Json(settled_).dump() + ")";
    EXPECT_TRUE(shows(session,
                      "document.getAnimations().filter((a) => a.effect?.getTiming().iterations "
                      "!== Infinity" +
                          inside + ").length",
                      0));
  }

  // Both themes at the default size and at the window's minimum: the scan finds nothing serious.
  void check_looks(const std::string& session, const std::string& name) {
    for (const char* shade : {"light", "dark"}) {
      theme(session, shade);
      EXPECT_EQ(scan(session), Json::array()) << name << ", " << shade;
      shot(session, name + "-wide-" + shade);
      resize(session, 740, 540);
      shot(session, name + "-narrow-" + shade);
      resize(session, 1220, 830);
    }
    theme(session, "light");
  }

  // In the open model settings dialog: the custom provider at `address` with `key`. Each value
  // is set again until the form is seen holding it.
  void choose_custom(const std::string& session, const std::string& address,
                     const std::string& key) {
    const std::string set =
        "const set = (element, value) => { if (!element || element.value === value) return; "
        "const proto = Object.getPrototypeOf(element); "
        "Object.getOwnPropertyDescriptor(proto, 'value').set.call(element, value); "
        "element.dispatchEvent(new Event(element.localName === 'select' ? 'change' : 'input', "
        "{ bubbles: true })); };";
    const auto holds = [&](const std::string& css, const std::string& value) {
      return shows(session,
                   "(() => { " + set + " const element = document.querySelector(" +
                       Json(".model-settings " + css).dump() +
                       "); const held = element?.value === " + Json(value).dump() +
                       "; set(element, " + Json(value).dump() + "); return held; })()",
                   true);
    };
    ASSERT_TRUE(holds("select", "custom"));
    ASSERT_TRUE(holds("input[type=url]", address));
    ASSERT_TRUE(type(session, ".model-settings input[type=password]", key));
    ASSERT_TRUE(shows(session,
                      "document.querySelector('.model-settings input[type=password]').value", key));
  }

  const char* toast = "document.querySelector('.toast')?.textContent ?? ''";
  fakes::FakeHost https_;
  std::filesystem::path data_;
  std::string settled_;
};

}  // namespace hosttest
