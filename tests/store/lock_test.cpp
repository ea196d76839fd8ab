/*
 * Checks what happens to a Storage behind a poisonable lock once an exception has escaped while
 * the lock was held. The same six operations run first on a sound storage and then on the poisoned
 * one, with a counter showing whether their code was entered at all.
 */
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
  // A refusal returns before the work is called, which is what the counter in the test relies on.
  if (!guard) return guard.error();
  // The first star reaches the guard inside the result, the second the storage that it protects.
  work(**guard);
  return "";
}

TEST(LockStorage, APoisonedStorageRefusesEveryOperation) {
  fixtures::Library library;
  Shared shared(library.open());
  // Each operation succeeds under the lock while the storage is sound.
  const std::vector<std::function<bool(Storage&)>> operations = {
      [](Storage& s) { return s.saved().ok(); },
      [](Storage& s) { return s.favorite("acme/Rocket", true).ok(); },
      [](Storage& s) { return s.history().ok(); },
      [](Storage& s) { return s.add_transfer("acme/Rocket", "a", 1, std::nullopt).ok(); },
      [](Storage& s) { return s.set_download_directory("/x").ok(); },
      [](Storage& s) { return setup_lists::load(s.connection, std::nullopt).ok(); },
  };
  int ran = 0;
  for (const auto& operation : operations) {
    EXPECT_EQ(under_lock(shared,
                         [&](Storage& s) {
                           ++ran;
                           EXPECT_TRUE(operation(s)) << "operation " << ran;
                         }),
              "");
  }
  ASSERT_EQ(ran, 6);

  // The exception unwinds through under_lock while its guard is alive, and this is what poisons
  // the storage. The favourite saved just before does not matter.
  EXPECT_THROW(under_lock(shared,
                          [](Storage& s) {
                            (void)s.favorite("listed/Project", true);
                            throw std::runtime_error("failure while holding the lock");
                          }),
               std::runtime_error);

  // From then on none of them reaches the storage.
  for (const auto& operation : operations) {
    EXPECT_EQ(under_lock(shared,
                         [&](Storage& s) {
                           ++ran;
                           operation(s);
                         }),
              "数据暂时不可用");
  }
  // Still six: the second round was refused at the lock, so none of the callbacks ran.
  EXPECT_EQ(ran, 6);
}

}  // namespace
