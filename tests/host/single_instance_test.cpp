/*
 * Checks where the single-instance socket is placed and how launches share it. SocketFolder points
 * the environment at fresh temporary folders, and Guard builds on it to run a second launch on
 * another thread. That launch must find the first one's main loop running, so second_launch
 * iterates the default GLib context until the thread is done.
 */
#include "host/single_instance.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// lstat reports on a link itself, not its target; the mask drops the file type bits, so the result
// compares directly with 0700.
mode_t mode_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

class SocketFolder : public ::testing::Test {
 protected:
  SocketFolder() {
    ::chmod(runtime_.path().c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    ::setenv("TMPDIR", temporary_.path().c_str(), 1);
  }
  testkit::TempDir runtime_;
  testkit::TempDir temporary_;
  const fs::path fallback_ = temporary_ / ("tavelo-" + std::to_string(::getuid()));
};

TEST_F(SocketFolder, UsesThePrivateRuntimeFolderWithTheIdentifiersName) {
  EXPECT_EQ(*host::instance_socket_path("app.tavelo.desktop"),
            runtime_ / "app_tavelo_desktop_si.sock");
  EXPECT_EQ(*host::instance_socket_path("a-b.c"), runtime_ / "a_b_c_si.sock");
}

TEST_F(SocketFolder, FallsBackToAPerUserFolderWhenTheRuntimeFolderIsNotPrivate) {
  ::chmod(runtime_.path().c_str(), 0755);
  EXPECT_EQ(*host::instance_socket_path("app.tavelo.desktop"),
            fallback_ / "app_tavelo_desktop_si.sock");
  // The call itself created the folder, and the next call must accept it as it now stands.
  EXPECT_EQ(mode_of(fallback_), 0700u);

  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(*host::instance_socket_path("app.tavelo.desktop"),
            fallback_ / "app_tavelo_desktop_si.sock");
}

TEST_F(SocketFolder, RefusesAFallbackFolderOthersCanEnterOrALink) {
  ::unsetenv("XDG_RUNTIME_DIR");
  fs::create_directory(fallback_);
  ::chmod(fallback_.c_str(), 0777);
  EXPECT_FALSE(host::instance_socket_path("app.tavelo.desktop"));

  fs::remove(fallback_);
  fs::create_directory(temporary_ / "elsewhere");
  ::chmod((temporary_ / "elsewhere").c_str(), 0700);
  // The target is a private folder of the same user, so only the link itself can cause the
  // refusal.
  fs::create_directory_symlink(temporary_ / "elsewhere", fallback_);
  EXPECT_FALSE(host::instance_socket_path("app.tavelo.desktop"));
}

class Guard : public SocketFolder {
 protected:
  // A second launch on another thread while this thread runs the main loop for the first.
  host::InstanceGuard::Role second_launch() {
    std::atomic<bool> finished = false;
    // Starts as the role the callers do not expect, so handed_over can only come from acquire.
    host::InstanceGuard::Role role = host::InstanceGuard::Role::first;
    bool acquired = false;
    std::thread second([&] {
      auto guard = host::InstanceGuard::acquire(socket_, role);
      // A launch that was handed over succeeds but holds no guard.
      acquired = guard.ok() && !*guard;
      finished = true;
      // The loop may be blocked waiting for an event; waking it after finished is set lets it see
      // the flag and stop.
      g_main_context_wakeup(nullptr);
    });
    while (!finished) g_main_context_iteration(nullptr, TRUE);
    second.join();
    EXPECT_TRUE(acquired);
    return role;
  }

  const fs::path socket_ = runtime_ / "app_tavelo_desktop_si.sock";
};

TEST_F(Guard, ASecondLaunchRaisesTheFirstAndIsHandedOver) {
  host::InstanceGuard::Role role = host::InstanceGuard::Role::handed_over;
  auto first = host::InstanceGuard::acquire(socket_, role);
  ASSERT_TRUE(first.ok()) << first.error();
  ASSERT_EQ(role, host::InstanceGuard::Role::first);
  std::atomic<int> raised = 0;
  (*first)->watch([&] { ++raised; });

  EXPECT_EQ(second_launch(), host::InstanceGuard::Role::handed_over);
  EXPECT_EQ(second_launch(), host::InstanceGuard::Role::handed_over);
  // Nothing runs the main loop after second_launch returns, so both callbacks must have run within
  // those calls.
  EXPECT_EQ(raised, 2);
}

TEST_F(Guard, ASocketLeftByACrashDoesNotBlockTheNextStart) {
  const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socket_.c_str());
  ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(left);
  // Closing a bound socket leaves its file behind, which is the state a crash leaves; nothing
  // listens on it.
  ASSERT_TRUE(fs::exists(socket_));

  host::InstanceGuard::Role role = host::InstanceGuard::Role::handed_over;
  auto guard = host::InstanceGuard::acquire(socket_, role);
  ASSERT_TRUE(guard.ok()) << guard.error();
  EXPECT_EQ(role, host::InstanceGuard::Role::first);
  std::atomic<int> raised = 0;
  (*guard)->watch([&] { ++raised; });
  // Shows that the replaced socket really accepts launches, not just that acquire returned.
  EXPECT_EQ(second_launch(), host::InstanceGuard::Role::handed_over);
  EXPECT_EQ(raised, 1);
}

TEST_F(Guard, EndingTheFirstFreesTheSocket) {
  host::InstanceGuard::Role role = host::InstanceGuard::Role::handed_over;
  {
    auto guard = host::InstanceGuard::acquire(socket_, role);
    ASSERT_TRUE(guard.ok());
    ASSERT_EQ(role, host::InstanceGuard::Role::first);
  }
  // Leaving the block destroyed the guard, which must remove the file as well.
  EXPECT_FALSE(fs::exists(socket_));
  auto next = host::InstanceGuard::acquire(socket_, role);
  ASSERT_TRUE(next.ok());
  EXPECT_EQ(role, host::InstanceGuard::Role::first);
}

}  // namespace
