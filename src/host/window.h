#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>

#include "host/bridge.h"
#include "host/context.h"

namespace host {

// The window "main": one web view on the application origin, with its website data kept in
// a folder of its own under the application-data folder. Main thread only.
class MainWindow {
 public:
  // `automation`: the view may be driven by WebDriver (the driver starts the program so).
  MainWindow(const Context& context, const WindowConfig& config,
             const std::filesystem::path& data_folder, Bridge& bridge, bool automation);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Leaves the minimized state, shows the window and gives it the input focus.
  void raise();

  GtkWindow* window() const { return window_; }
  WebKitWebView* view() const { return view_; }

 private:
  GtkWindow* window_ = nullptr;  // owned by GTK's toplevel list until destroyed
  WebKitWebView* view_ = nullptr;
  WebKitWebContext* web_context_ = nullptr;
};

}  // namespace host
