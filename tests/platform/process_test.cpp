/*
 * Checks how child programs are started, fed and judged, by running small shell scripts and a
 * logging program from a temporary folder. run_and_wait() leaves the standard streams as they are,
 * while run_and_capture() returns what the child wrote to standard output; both report whether the
 * child started and whether it exited with zero. The scripts inspect their own state through
 * /proc, so these tests need Linux.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/fake_program.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testkit::FakeProgram;
using testkit::read_lines;
using testkit::write_file;
using testkit::write_script;

TEST(ProcessRunner, ArgumentsArriveAsOneListNeverThroughAShell) {
  testkit::TempDir dir;
  const FakeProgram program(dir / "logger");
  // The touch and cat arguments would create this file if a shell ever interpreted them, so its
  // absence is the proof.
  const std::string injected = (dir / "INJECTED").string();
  const std::vector<std::string> arguments{"a b; touch " + injected,
                                           "$(touch " + injected + ")",
                                           "`touch " + injected + "`",
                                           "'single' \"double\"",
                                           "",
                                           "*",
                                           "| cat > " + injected};
  // The log puts brackets round each argument, which makes the empty one visible as [] and shows
  // that * was not expanded.
  const std::string expected = "[a b; touch " + injected + "][$(touch " + injected + ")][`touch " +
                               injected + "`]['single' \"double\"][][*][| cat > " + injected + "]";
  EXPECT_TRUE(platform::run_and_wait(program.path(), arguments).succeeded());
  EXPECT_TRUE(platform::run_and_capture(program.path(), arguments).succeeded());
  EXPECT_EQ(program.calls(), (std::vector<std::string>{expected, expected}));
  EXPECT_FALSE(fs::exists(injected));
}

TEST(ProcessRunner, StartAndExitStatusAreJudged) {
  testkit::TempDir dir;
  write_script(dir / "zero", "exit 0");
  write_script(dir / "seven", "exit 7");
  // The shell kills itself, so the child ends by a signal and has no exit code at all.
  write_script(dir / "killed", "kill -9 $$");
  write_file(dir / "not-executable", "#!/bin/sh\nexit 0\n");
  struct Case {
    fs::path program;
    std::vector<std::string> arguments;
    bool started;
    bool exited_zero;
  };
  // Exit 7 and death by signal both count as started but not as zero. The last row holds a zero
  // byte inside an argument; exec takes zero-terminated strings and would cut it to "a", so the
  // run is refused before starting.
  const Case cases[] = {
      {dir / "zero", {}, true, true},
      {dir / "seven", {}, true, false},
      {dir / "killed", {}, true, false},
      {dir / "missing", {}, false, false},
      {dir / "not-executable", {}, false, false},
      {dir.path(), {}, false, false},
      {dir / "zero", {std::string("a\0b", 3)}, false, false},
  };
  for (const Case& c : cases) {
    for (const auto& run : {platform::run_and_wait, platform::run_and_capture}) {
      const platform::Outcome outcome = run(c.program, c.arguments);
      EXPECT_EQ(outcome.started, c.started) << c.program;
      EXPECT_EQ(outcome.exited_zero, c.exited_zero) << c.program;
    }
  }
}

// Each stream gets 300000 bytes, more than a Linux pipe holds by default (65536), so a child whose
// error stream went unread would block forever. The expected output holds no zero bytes: standard
// error is drained but not returned.
TEST(ProcessRunner, CaptureReadsTheNullDeviceAndDrainsBothStreams) {
  testkit::TempDir dir;
  write_script(dir / "chatty",
               "[ \"$(readlink /proc/self/fd/0)\" = /dev/null ] || exit 3\n"
               "head -c 300000 /dev/zero | tr '\\0' x\n"
               "head -c 300000 /dev/zero >&2\n"
               "printf '%s' \"$TAVELO_PROBE\"");
  ASSERT_EQ(setenv("TAVELO_PROBE", "passed on", 1), 0);
  const platform::Outcome outcome = platform::run_and_capture(dir / "chatty", {});
  unsetenv("TAVELO_PROBE");
  EXPECT_TRUE(outcome.succeeded());
  EXPECT_EQ(outcome.output, std::string(300000, 'x') + "passed on");
}

TEST(ProcessRunner, WaitInheritsTheStandardStreams) {
  testkit::TempDir dir;
  const fs::path log = dir / "streams.log";
  // $$ names the script's own shell. /proc/self would be readlink itself, whose output is the pipe
  // of the command substitution.
  write_script(dir / "streams",
               "a=$(readlink /proc/$$/fd/0); b=$(readlink /proc/$$/fd/1); "
               "c=$(readlink /proc/$$/fd/2)\nprintf '%s\\n' \"$a\" \"$b\" \"$c\" > '" +
                   log.string() + "'");
  ASSERT_TRUE(platform::run_and_wait(dir / "streams", {}).succeeded());
  std::vector<std::string> ours;
  for (const char* fd : {"/proc/self/fd/0", "/proc/self/fd/1", "/proc/self/fd/2"}) {
    ours.push_back(fs::read_symlink(fd).string());
  }
  EXPECT_EQ(read_lines(log), ours);
}

TEST(ProcessRunner, TheChildStartsWithDefaultSignals) {
  testkit::TempDir dir;
  // SIGPIPE is signal 13, bit 0x1000 of the ignored set.
  write_script(dir / "pipe",
               "ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status)\n"
               "[ $(( 0x$ignored & 0x1000 )) -eq 0 ]");
  // If SIGTERM were still blocked, the signal would stay pending and the script would reach exit
  // 0.
  write_script(dir / "terminate", "kill -TERM $$\nexit 0");
  struct sigaction ignore {};
  // Ignored signals and the signal mask both survive exec, so the runner has to reset them for the
  // child. Ignoring applies to the whole process and is undone after the join.
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &previous), 0);
  platform::Outcome pipe;
  platform::Outcome terminate;
  // The mask belongs to a thread, so blocking SIGTERM in a short-lived one leaves the test's own
  // thread as it was.
  std::thread blocking([&] {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    pipe = platform::run_and_capture(dir / "pipe", {});
    terminate = platform::run_and_wait(dir / "terminate", {});
  });
  blocking.join();
  sigaction(SIGPIPE, &previous, nullptr);
  EXPECT_TRUE(pipe.succeeded()) << "SIGPIPE stayed ignored in the child";
  EXPECT_TRUE(terminate.started);
  EXPECT_FALSE(terminate.exited_zero) << "SIGTERM stayed blocked in the child";
}

}  // namespace
