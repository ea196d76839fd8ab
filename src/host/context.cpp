/*
 * Fills in the fixed configuration, and runs a builder on its own thread, with a Job on the
 * caller's stack carrying the builder in and the context, or nothing after a failure, back out.
 */
#include "host/context.h"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <optional>

#include "host/policy.h"
#include "host/window_icon.h"

namespace host {
namespace {

constexpr std::size_t context_stack = 8 * 1024 * 1024;

struct Job {
  const std::function<Context()>* builder;
  std::optional<Context> built;
};

void* run_builder(void* data) {
  auto* job = static_cast<Job*>(data);
  pthread_setname_np(pthread_self(), "make-context");
  // An exception that left a thread's entry function would end the program, so it stops here and
  // leaves `built` empty.
  try {
    job->built = (*job->builder)();
  } catch (const std::exception& error) {
    std::cerr << "the thread creating the generated context failed: " << error.what() << "\n";
  } catch (...) {
    std::cerr << "the thread creating the generated context failed\n";
  }
  return nullptr;
}

}  // namespace

Context generated_context(const AssetTable& assets) {
  Context context;
  context.product_name = "Tavelo";
  context.version = TAVELO_VERSION;
  context.identifier = "app.tavelo.desktop";
  context.package_name = "tavelo";
  context.windows.push_back(WindowConfig{
      .label = "main",
      .title = context.product_name,
      .page = "index.html",
      .width = 1220,
      .height = 830,
      .min_width = 740,
      .min_height = 540,
      .centered = true,
      .file_drop_handling = false,
  });
  context.policy = std::string(stored_policy);
  // Only the address is kept, so the table must outlive every use of the context.
  context.assets = &assets;
  context.window_icon = window_icon();
  return context;
}

Result<Context> build_context_on_thread(const std::function<Context()>& builder) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, context_stack);
  Job job{&builder, std::nullopt};
  pthread_t thread;
  const int started = pthread_create(&thread, &attributes, run_builder, &job);
  pthread_attr_destroy(&attributes);
  if (started != 0) {
    // pthread_create returns the error number and does not set errno, so strerror gets `started`.
    return fail(std::string("unable to create thread with 8MiB stack: ") + std::strerror(started));
  }
  // The thread works on `job` in this frame, so the join must come before `job` is read or goes
  // away.
  pthread_join(thread, nullptr);
  if (!job.built) return fail("the generated context panicked during creation");
  return std::move(*job.built);
}

}  // namespace host
