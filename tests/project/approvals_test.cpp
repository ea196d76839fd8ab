/*
 * Checks the store that remembers which release was shown for a project and when. A record can be
 * reused through fresh() for less than 300 seconds and approved through release::approved() for
 * less than 900. Time is passed in as a moment, so the tests step across the limits without
 * waiting.
 */
#include "project/approvals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "project/release_fixtures.h"

namespace {

using namespace std::chrono_literals;
using release::Moment;

const Moment start = Moment{} + 5h;

// A held release carries its own status, and the test for it leaves the tag empty.
Release shown(const std::string& tag, bool held = false) {
  Release release;
  release.tag = tag;
  release.assets = {fixtures::asset("App-" + tag + ".dmg")};
  release.held = held;
  release.status = held ? "held" : "listed";
  return release;
}

TEST(ApprovalWindow, ReuseBelow300AndApprovalBelow900WholeSeconds) {
  struct Case {
    std::chrono::milliseconds age;
    bool fresh;
    bool approves;
  };
  // The age is cut to whole seconds: 299'999 ms counts as 299 and is still fresh, where rounding
  // would give 300 and refuse it. Likewise 899'999 ms still approves and 900'000 ms does not.
  const std::vector<Case> cases = {
      {0ms, true, true},         {299'999ms, true, true},     {300'000ms, false, true},
      {300'001ms, false, true},  {899'000ms, false, true},    {899'999ms, false, true},
      {900'000ms, false, false}, {3'600'000ms, false, false},
  };
  for (const Case& c : cases) {
    release::Approvals approvals;
    (*approvals.lock())->record("owner/app", start, shown("v1"));
    const Moment now = start + c.age;
    // The guard from lock() is a temporary that is gone when the statement ends, before approved()
    // is given the same store.
    EXPECT_EQ((*approvals.lock())->fresh("owner/app", now).has_value(), c.fresh) << c.age.count();
    auto approved = release::approved(approvals, "owner/app", now);
    EXPECT_EQ(approved.ok(), c.approves) << c.age.count();
    if (approved) {
      EXPECT_EQ(*approved, shown("v1"));
    } else {
      EXPECT_EQ(approved.error(), "请重新打开软件详情，确认最新版本后再试");
    }
  }
}

TEST(ApprovalWindow, HeldIsReusedButNeverApproved) {
  release::Approvals approvals;
  (*approvals.lock())->record("owner/held", start, shown("", true));
  EXPECT_EQ((*approvals.lock())->fresh("owner/held", start + 299s), shown("", true));
  // All three ages lie within the 900 seconds, so the refusal comes from the hold and not from
  // age.
  for (const auto age : {0s, 1s, 899s}) {
    auto approved = release::approved(approvals, "owner/held", start + age);
    ASSERT_FALSE(approved.ok()) << age.count();
    EXPECT_EQ(approved.error(), "请重新打开软件详情，确认最新版本后再试");
  }
}

TEST(ApprovalWindow, KeysAreExactTextAndApprovalLeavesTheEntry) {
  release::Approvals approvals;
  (*approvals.lock())->record("Owner/App", start, shown("v1"));
  for (const char* other : {"owner/app", "OWNER/APP", "Owner/App ", "Owner/Ap", ""}) {
    EXPECT_FALSE(release::approved(approvals, other, start).ok()) << other;
  }
  // Approving does not extend the window.
  ASSERT_TRUE(release::approved(approvals, "Owner/App", start + 800s).ok());
  // Had the approval at 800 s restarted the window, this entry would be 100 s old and pass.
  EXPECT_FALSE(release::approved(approvals, "Owner/App", start + 900s).ok());

  // A new record replaces the old one with its own moment; one entry per text.
  (*approvals.lock())->record("Owner/App", start + 850s, shown("v2"));
  EXPECT_EQ((*approvals.lock())->size(), 1u);
  // 1700 - 850 = 850 s after the second record, so it is still approved; counted from the first it
  // would be too old.
  EXPECT_EQ(release::approved(approvals, "Owner/App", start + 1700s)->tag, "v2");
  (*approvals.lock())->remove("Owner/App");
  EXPECT_EQ((*approvals.lock())->size(), 0u);
}

TEST(ApprovalWindow, ForgettingAllAndAPoisonedLock) {
  release::Approvals approvals;
  (*approvals.lock())->record("a/one", start, shown("v1"));
  (*approvals.lock())->record("b/two", start, shown("v2"));
  ASSERT_TRUE(release::forget_all(approvals).ok());
  EXPECT_FALSE(release::approved(approvals, "a/one", start).ok());
  EXPECT_EQ((*approvals.lock())->size(), 0u);

  approvals.poison();
  // The store is already empty here, yet the error reported is the lock's, not the request to open
  // the details again.
  EXPECT_EQ(release::approved(approvals, "a/one", start).error(), "数据暂时不可用");
  EXPECT_EQ(release::forget_all(approvals).error(), "数据暂时不可用");
}

}  // namespace
