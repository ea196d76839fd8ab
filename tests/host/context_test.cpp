#include "host/context.h"

#include <gtest/gtest.h>
#include <pthread.h>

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
  EXPECT_EQ(built.error(), "the generated context panicked during creation");
  EXPECT_NE(report.find("out of memory"), std::string::npos);
}

}  // namespace
