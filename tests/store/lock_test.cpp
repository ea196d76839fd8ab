#include "store/lock.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/fixtures/library.h"
#include "store/setup_lists.h"

namespace {

using Shared = runtime::Poisonable<Storage>;

// Runs `work` on the storage under the lock and answers the lock's refusal or "".
std::string under_lock(Shared& shared, const std::function<void(Storage&)>& work) {
  auto guard = lock_storage(shared);
  if (!guard) return guard.error();
  work(**guard);
  return "";
}

TEST(LockStorage, APoisonedStorageRefusesEveryOperation) {
  fixtures::Library library;
  Shared shared(library.open());
  ASSERT_EQ(under_lock(shared, [](Storage& s) { ASSERT_TRUE(s.favorite("acme/Rocket", true)); }),
            "");

  EXPECT_THROW(under_lock(shared,
                          [](Storage& s) {
                            (void)s.favorite("listed/Project", true);
                            throw std::runtime_error("failure while holding the lock");
                          }),
               std::runtime_error);

  const std::vector<std::function<void(Storage&)>> operations = {
      [](Storage& s) { (void)s.saved(); },
      [](Storage& s) { (void)s.favorite("acme/Rocket", false); },
      [](Storage& s) { (void)s.history(); },
      [](Storage& s) { (void)s.add_transfer("acme/Rocket", "a", 1, std::nullopt); },
      [](Storage& s) { (void)s.set_download_directory("/x"); },
      [](Storage& s) { (void)setup_lists::load(s.connection, std::nullopt); },
  };
  bool ran = false;
  for (const auto& operation : operations) {
    EXPECT_EQ(under_lock(shared,
                         [&](Storage& s) {
                           ran = true;
                           operation(s);
                         }),
              "数据暂时不可用");
  }
  EXPECT_EQ(under_lock(shared, [&](Storage&) { ran = true; }), "数据暂时不可用");
  EXPECT_FALSE(ran);
}

}  // namespace
