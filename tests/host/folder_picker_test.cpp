// The native folder chooser under Xvfb: a task's pick is shown on the main thread, modal to the
// window, and the task receives the user's answer.

#include "host/folder_picker.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <thread>

#include "support/temp_dir.h"
#include "virtual_display.h"

namespace {

namespace fs = std::filesystem;
using Folder = std::optional<fs::path>;

class FolderPicker : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display_.name().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", display_.name().c_str(), 1);
    ::setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus in a test
    ::setenv("GTK_USE_PORTAL", "0", 1);
    ::setenv("GSETTINGS_BACKEND", "memory", 1);  // the chooser keeps its settings in memory
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_widget_show(GTK_WIDGET(window_));
    fs::create_directories(start_);
    fs::create_directories(other_);
  }
  void TearDown() override {
    if (window_ != nullptr) gtk_widget_destroy(GTK_WIDGET(window_));
  }

  // Runs the main loop until the check holds or the time is up; answers the check.
  template <class F>
  static bool settle(F check, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!check()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (!g_main_context_iteration(nullptr, FALSE))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // The chooser dialog on screen, once it is shown.
  static GtkWidget* shown_chooser() {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
      auto* widget = static_cast<GtkWidget*>(item->data);
      if (GTK_IS_FILE_CHOOSER_DIALOG(widget) && gtk_widget_get_visible(widget)) found = widget;
    }
    g_list_free(windows);
    return found;
  }

  // Whether the chooser shows that folder.
  static bool showing(GtkWidget* chooser, const fs::path& folder) {
    gchar* current = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
    const bool there = current != nullptr && fs::path(current) == folder;
    g_free(current);
    return there;
  }

  // Asks for a folder from another thread, as a command's task does.
  std::future<Folder> pick(const platform::FolderPicker& picker, Folder start) {
    return std::async(std::launch::async,
                      [picker, start] { return picker("选择下载文件夹", start); });
  }

  static bool ready(const std::future<Folder>& answer) {
    return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

  testkit::TempDir folder_;
  fs::path start_ = folder_ / "start";
  fs::path other_ = folder_ / "other";
  hosttest::VirtualDisplay display_;
  GtkWindow* window_ = nullptr;
};

TEST_F(FolderPicker, ShowsAModalFolderChooserAndAnswersTheChoice) {
  const auto picker = host::folder_picker(window_);
  auto answer = pick(picker, start_);
  GtkWidget* chooser = nullptr;
  ASSERT_TRUE(settle([&] { return (chooser = shown_chooser()) != nullptr; }));
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(chooser)), "选择下载文件夹");
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(chooser)), window_);
  EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(chooser)));
  EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(chooser)),
            GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
  ASSERT_TRUE(settle([&] { return showing(chooser, start_); }));
  EXPECT_FALSE(ready(answer));

  // The user goes to another folder and accepts it.
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), other_.c_str());
  ASSERT_TRUE(settle([&] { return showing(chooser, other_); }));
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  ASSERT_TRUE(settle([&] { return ready(answer); }));
  EXPECT_EQ(answer.get(), Folder(other_));
}

TEST_F(FolderPicker, ACancelOrAMissingWindowAnswersNothing) {
  const auto picker = host::folder_picker(window_);
  auto cancelled = pick(picker, std::nullopt);
  GtkWidget* chooser = nullptr;
  ASSERT_TRUE(settle([&] { return (chooser = shown_chooser()) != nullptr; }));
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
  ASSERT_TRUE(settle([&] { return ready(cancelled); }));
  EXPECT_EQ(cancelled.get(), std::nullopt);

  gtk_widget_destroy(GTK_WIDGET(window_));
  window_ = nullptr;
  auto orphaned = pick(picker, start_);
  ASSERT_TRUE(settle([&] { return ready(orphaned); }));
  EXPECT_EQ(orphaned.get(), std::nullopt);
}

}  // namespace
