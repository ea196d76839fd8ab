#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "host/asset_table.h"
#include "runtime/result.h"

namespace host {

// One window of the configuration.
struct WindowConfig {
  std::string label;
  std::string title;
  std::string page;  // loaded through the application scheme
  double width = 0;
  double height = 0;
  double min_width = 0;
  double min_height = 0;
  bool centered = false;
  bool file_drop_handling = false;
};

// A window icon held as raw pixels.
struct Icon {
  std::span<const unsigned char> rgba;
  int width = 0;
  int height = 0;
};

// The application's whole configuration, built once at start and never changed.
struct Context {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string package_name;
  std::vector<WindowConfig> windows;
  std::string policy;
  const AssetTable* assets = nullptr;
  Icon window_icon;
};

// The configuration compiled into the program, with the given asset table.
Context generated_context(const AssetTable& assets);

// Runs the builder on a thread of its own with an 8 MiB stack and waits for it. When the
// thread cannot be started the error says so with the system's error; when the builder fails
// the thread reports that on the standard error stream and the error is the one line the
// entry routine writes after it.
Result<Context> build_context_on_thread(const std::function<Context()>& builder);

}  // namespace host
