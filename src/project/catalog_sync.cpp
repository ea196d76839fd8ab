/*
 * Replaces the working catalog with a freshly downloaded one. `sync_catalog` builds the address,
 * downloads the text without holding the storage lock, and then saves it and forgets the
 * confirmations in one locked step.
 */
#include "project/catalog_sync.h"

#include <optional>
#include <utility>

#include "project/text_request.h"
#include "store/lock.h"

namespace project {

std::string catalog_address(const Endpoints& endpoints) {
  if (endpoints.catalog_repository.empty()) return {};
  return endpoints.github_raw + "/" + endpoints.catalog_repository +
         "/main/apps/web/data/catalog.json";
}

Result<std::string> sync_catalog(const net::Client& client, runtime::Poisonable<Storage>& storage,
                                 const Endpoints& endpoints, const catalog::Builtin& builtin,
                                 const ForgetConfirmations& forget_confirmations) {
  const std::string address = catalog_address(endpoints);
  if (address.empty()) return fail("连接失败，请检查网络后重试");
  auto text = release::fetch_text(client, address);
  if (!text) return std::move(text).take_error();

  // Declared outside the block so that the JSON is built after the lock is released.
  std::optional<Catalog> saved;
  {
    auto held = lock_storage(storage);
    if (!held) return std::move(held).take_error();
    auto accepted = (*held)->save_catalog(*text, builtin);
    if (!accepted) return std::move(accepted).take_error();
    // Runs before the lock is released, so another holder of the storage lock cannot come between
    // the save and this step.
    if (auto forgotten = forget_confirmations(); !forgotten) {
      return std::move(forgotten).take_error();
    }
    saved = std::move(*accepted);
  }
  return saved->to_json();
}

}  // namespace project
