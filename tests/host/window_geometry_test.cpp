// The window "main" as the display server sees it: its opening size, its place in the middle
// of the screen, and the minimum size it keeps when asked to shrink.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "host/bridge.h"
#include "host/context.h"
#include "host/window.h"
#include "support/temp_dir.h"
#include "virtual_display.h"

namespace {

// Runs the main loop until `done` holds; false after a generous watchdog.
template <class F>
bool pump_until(F done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    g_main_context_iteration(nullptr, FALSE);
  }
  return true;
}

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

Geometry geometry_of(GtkWindow* window) {
  Geometry seen;
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window)), &seen.x, &seen.y);
  seen.width = gdk_window_get_width(gtk_widget_get_window(GTK_WIDGET(window)));
  seen.height = gdk_window_get_height(gtk_widget_get_window(GTK_WIDGET(window)));
  return seen;
}

TEST(WindowGeometry, OpensCentredAtItsSizeAndKeepsItsMinimum) {
  hosttest::VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  ::setenv("DISPLAY", display.name().c_str(), 1);
  ::setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus in a test
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  testkit::TempDir data;

  host::Bridge bridge([](std::string, json::Value, host::Reply reply) { reply(true, "null"); });
  const host::Context context = host::generated_context(host::embedded_assets());
  const host::WindowConfig& config = context.windows.front();
  host::MainWindow window(context, config, data.path(), bridge, false);
  GtkWindow* shown = window.window();
  ASSERT_TRUE(pump_until([&] {
    if (!gtk_widget_get_mapped(GTK_WIDGET(shown))) return false;
    const Geometry now = geometry_of(shown);
    return now.width == static_cast<int>(config.width) &&
           now.height == static_cast<int>(config.height);
  })) << "the window did not open at its size";

  GdkRectangle screen{};
  gdk_monitor_get_geometry(gdk_display_get_monitor_at_window(
                               gdk_display_get_default(), gtk_widget_get_window(GTK_WIDGET(shown))),
                           &screen);
  ASSERT_EQ(screen.width, 1600);
  ASSERT_EQ(screen.height, 1000);
  const Geometry opened = geometry_of(shown);
  EXPECT_EQ(opened.x, (1600 - 1220) / 2);
  EXPECT_EQ(opened.y, (1000 - 830) / 2);

  // Asked for less than its minimum, it stops at the minimum.
  gtk_window_resize(shown, 300, 200);
  EXPECT_TRUE(pump_until([&] {
    const Geometry now = geometry_of(shown);
    return now.width != opened.width || now.height != opened.height;
  })) << "the window did not shrink";
  g_usleep(200 * 1000);
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  const Geometry smallest = geometry_of(shown);
  EXPECT_EQ(smallest.width, 740);
  EXPECT_EQ(smallest.height, 540);
}

}  // namespace
