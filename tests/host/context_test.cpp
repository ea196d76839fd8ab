#include "host/context.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "host/policy.h"

namespace {

TEST(Context, HoldsTheOneWindowAndTheIdentity) {
  const host::Context context = host::generated_context(host::embedded_assets());
  EXPECT_EQ(context.product_name, "Tavelo");
  EXPECT_EQ(context.version, "0.6.0");
  EXPECT_EQ(context.identifier, "app.tavelo.desktop");
  EXPECT_EQ(context.package_name, "tavelo");
  EXPECT_EQ(context.policy, host::stored_policy);
  EXPECT_EQ(context.assets, &host::embedded_assets());
  ASSERT_EQ(context.windows.size(), 1u);
  const host::WindowConfig& main = context.windows.front();
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.title, "Tavelo");
  EXPECT_EQ(main.page, "index.html");
  EXPECT_EQ(main.width, 1220);
  EXPECT_EQ(main.height, 830);
  EXPECT_EQ(main.min_width, 740);
  EXPECT_EQ(main.min_height, 540);
  EXPECT_TRUE(main.centered);
  EXPECT_FALSE(main.file_drop_handling);
  EXPECT_EQ(context.window_icon.width, 512);
  EXPECT_EQ(context.window_icon.height, 512);
  EXPECT_EQ(context.window_icon.rgba.size(), 512u * 512u * 4u);
}

TEST(Context, IsBuiltOnAThreadOfItsOwnWithAnEightMebibyteStack) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id builder_thread;
  std::size_t stack = 0;
  auto built = host::build_context_on_thread([&] {
    builder_thread = std::this_thread::get_id();
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    return host::generated_context(host::embedded_assets());
  });
  ASSERT_TRUE(built.ok());
  EXPECT_EQ(built->identifier, "app.tavelo.desktop");
  EXPECT_NE(builder_thread, caller);
  EXPECT_GE(stack, 8u * 1024 * 1024);
}

TEST(Context, AFailingBuilderGivesTheOneLine) {
  testing::internal::CaptureStderr();
  auto built = host::build_context_on_thread(
      []() -> host::Context { throw std::runtime_error("out of memory"); });
  const std::string report = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(built.ok());
  // The thread's own report, then the entry routine's one line (its error) after it.
  EXPECT_EQ(report, "the thread creating the generated context failed: out of memory\n");
  EXPECT_EQ(built.error(), "the generated context panicked during creation");
}

#if !defined(__SANITIZE_ADDRESS__)
// In a child process: leaves room for a little more than the process has mapped, not for an
// 8 MiB stack, then ends as the entry routine does on the builder's error.
[[noreturn]] void start_without_room_for_the_thread() {
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t mapped = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::getpagesize());
  const rlimit limit{mapped + (2u << 20), mapped + (2u << 20)};
  ::setrlimit(RLIMIT_AS, &limit);
  auto built = host::build_context_on_thread(
      [] { return host::generated_context(host::embedded_assets()); });
  if (built.ok()) std::_Exit(0);
  std::fputs((built.error() + "\n").c_str(), stderr);
  std::_Exit(101);
}
#endif

// When the thread cannot start, nothing is written here: the error is the one line the entry
// routine writes before it ends with status 101.
TEST(Context, AThreadThatCannotStartGivesOnlyItsOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address space limit below cannot hold the sanitizer's own threads";
#else
  // A fresh process, whose thread library holds no stack of an ended thread to reuse.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(start_without_room_for_the_thread(), testing::ExitedWithCode(101),
              "^unable to create thread with 8MiB stack: [^\n]+\n$");
#endif
}

}  // namespace
