/*
 * Bodies of the commands on the local library: the startup payload, favorites and setup lists.
 * Those that use the storage directly take its lock first and answer with an error if that fails.
 * The lock is then held until the body returns, so reading or changing the data and building the
 * answer happen under it. The export differs: it copies its list out and releases the lock before
 * it touches the folder.
 */
#include <optional>
#include <utility>

#include "app/command_bodies.h"
#include "app/services.h"
#include "app/startup.h"
#include "store/lock.h"
#include "store/setup_export.h"
#include "store/setup_lists.h"

namespace app::bodies {
namespace {

// Works for any item type with a `to_json` method and keeps the items' order; an empty vector
// gives an empty array, not null.
template <class T>
json::Ordered records(const std::vector<T>& items) {
  json::Ordered out = json::Ordered::array();
  for (const auto& item : items) out.push_back(item.to_json());
  return out;
}

}  // namespace

// Answers finished JSON text, so `Body` hands it on without writing a value a second time.
Result<std::string> startup(const std::shared_ptr<Services>& services, const Arguments&) {
  auto payload = app::startup(*services);
  if (!payload) return std::move(payload).take_error();
  return payload->to_json();
}

Result<json::Ordered> favorite(const std::shared_ptr<Services>& services, const Arguments& args) {
  auto storage = lock_storage(services->storage);
  if (!storage) return std::move(storage).take_error();
  auto saved = (*storage)->favorite(args.text("repo"), args.boolean("saved"));
  if (!saved) return std::move(saved).take_error();
  // Answers what the storage returned, not an echo of the `saved` argument.
  return json::Ordered(*saved);
}

Result<json::Ordered> get_setup_lists(const std::shared_ptr<Services>& services, const Arguments&) {
  auto storage = lock_storage(services->storage);
  if (!storage) return std::move(storage).take_error();
  // No id is given, so the load is not narrowed to one list as it is in `export_setup_list`.
  auto lists = setup_lists::load((*storage)->connection, std::nullopt);
  if (!lists) return std::move(lists).take_error();
  return records(*lists);
}

Result<json::Ordered> save_setup_list(const std::shared_ptr<Services>& services,
                                      const Arguments& args) {
  auto storage = lock_storage(services->storage);
  if (!storage) return std::move(storage).take_error();
  auto list = setup_lists::save((*storage)->connection, args.optional_i64("id"), args.text("name"),
                                args.texts("repos"));
  if (!list) return std::move(list).take_error();
  return list->to_json();
}

Result<json::Ordered> delete_setup_list(const std::shared_ptr<Services>& services,
                                        const Arguments& args) {
  auto storage = lock_storage(services->storage);
  if (!storage) return std::move(storage).take_error();
  auto removed = setup_lists::remove((*storage)->connection, args.i64("id"));
  if (!removed) return std::move(removed).take_error();
  return json::Ordered(nullptr);
}

Result<json::Ordered> export_setup_list(const std::shared_ptr<Services>& services,
                                        const Arguments& args) {
  // Declared outside the locked scope so that the list outlives the lock.
  std::optional<SetupList> list;
  {
    // The lock must end with this scope: `download_directory` below locks the same storage itself,
    // and calling it from in here would lock twice on one thread.
    auto storage = lock_storage(services->storage);
    if (!storage) return std::move(storage).take_error();
    auto found = setup_lists::load((*storage)->connection, args.i64("id"));
    if (!found) return std::move(found).take_error();
    // An id without a list loads as an empty result, not as an error, so this test has to come
    // before `front`.
    if (found->empty()) return fail("清单已不存在");
    list = std::move(found->front());
  }
  auto folder = services->download_directory();
  if (!folder) return std::move(folder).take_error();
  // The file is written without the storage lock, so a slow disk does not hold up other commands
  // that need the library.
  auto written = setup_lists::export_file(*list, *folder);
  if (!written) return std::move(written).take_error();
  return json::Ordered(*written);
}

}  // namespace app::bodies
