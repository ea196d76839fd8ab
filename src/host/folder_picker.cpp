#include "host/folder_picker.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "host/main_thread.h"

namespace host {
namespace {

using Folder = std::optional<std::filesystem::path>;

// The program's window as the chooser's parent; cleared when the window goes. Main thread only.
class Parent {
 public:
  explicit Parent(GtkWindow* window) : window_(window) {
    if (window_ != nullptr)
      g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  }
  ~Parent() {
    if (window_ != nullptr)
      g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  }
  Parent(const Parent&) = delete;
  Parent& operator=(const Parent&) = delete;

  GtkWindow* get() const { return window_; }

 private:
  GtkWindow* window_;
};

// One pick: the answer the waiting task receives, given once.
class Pick {
 public:
  void give(Folder folder) {
    {
      std::lock_guard hold(mutex_);
      if (answered_) return;
      answered_ = true;
      folder_ = std::move(folder);
    }
    arrived_.notify_all();
  }

  Folder wait() {
    std::unique_lock hold(mutex_);
    arrived_.wait(hold, [this] { return answered_; });
    return folder_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  bool answered_ = false;
  Folder folder_;
};

// Hands the pick its answer; one that is dropped unanswered (the chooser never shown or torn
// down) answers nothing, so the task never waits forever.
class Answer {
 public:
  explicit Answer(std::shared_ptr<Pick> pick) : pick_(std::move(pick)) {}
  ~Answer() {
    if (pick_) pick_->give(std::nullopt);
  }
  Answer(Answer&&) = default;
  Answer(const Answer&) = delete;
  Answer& operator=(const Answer&) = delete;

  void give(Folder folder) {
    pick_->give(std::move(folder));
    pick_.reset();
  }

 private:
  std::shared_ptr<Pick> pick_;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  Folder folder;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      folder = std::filesystem::path(name);
      g_free(name);
    }
  }
  static_cast<Answer*>(data)->give(std::move(folder));
  g_object_unref(dialog);
}

void drop_answer(gpointer data, GClosure*) {
  delete static_cast<Answer*>(data);
}

// Shows the chooser; the answer travels with its response handler.
void show(const Parent& parent, const std::string& title, const Folder& start, Answer answer) {
  if (parent.get() == nullptr) return;
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      title.c_str(), parent.get(), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), FALSE);
  if (start) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), start->c_str());
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  g_signal_connect_data(chooser, "response", G_CALLBACK(on_response), new Answer(std::move(answer)),
                        drop_answer, GConnectFlags{});
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace

platform::FolderPicker folder_picker(GtkWindow* parent) {
  // The parent is let go on the main thread, whichever thread drops the last picker.
  std::shared_ptr<Parent> shared(new Parent(parent),
                                 [](Parent* left) { on_main_thread([left] { delete left; }); });
  return [shared](std::string_view title, const Folder& start) {
    auto pick = std::make_shared<Pick>();
    auto answer = std::make_shared<Answer>(pick);
    on_main_thread([shared, title = std::string(title), start, answer] {
      show(*shared, title, start, std::move(*answer));
    });
    return pick->wait();
  };
}

}  // namespace host
