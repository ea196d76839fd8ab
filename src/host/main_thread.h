#pragma once

#include <functional>

namespace host {

// Runs the task on the GTK main thread, once, from the default main context's idle queue.
// A task that never runs (the loop ended) is still released. Safe from any thread.
void on_main_thread(std::function<void()> task);

}  // namespace host
