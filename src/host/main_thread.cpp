/*
 * Queues a heap copy of the task on the default main context, which runs it and then frees it.
 */
#include "host/main_thread.h"

#include <glib.h>

#include <memory>

namespace host {
namespace {

gboolean run_task(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void release_task(gpointer data) {
  delete static_cast<std::function<void()>*>(data);
}

}  // namespace

void on_main_thread(std::function<void()> task) {
  auto owned = std::make_unique<std::function<void()>>(std::move(task));
  // GLib calls release_task when the source goes, run or not, so run_task must not delete the
  // task.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_task, owned.release(), release_task);
}

}  // namespace host
