/*
 * Turns command arguments into web addresses and hands them to the services' `open_github`. Each
 * command builds its address first and stops at the first error, so nothing is opened for a
 * refused argument; success answers JSON null.
 */
#include <string>
#include <utility>

#include "app/command_bodies.h"
#include "app/services.h"
#include "monthly/monthly.h"
#include "project/repository_metadata.h"
#include "store/lock.h"
#include "text/unicode.h"

namespace app::bodies {
namespace {

constexpr std::size_t max_search_characters = 180;

Result<json::Ordered> open(const Services& services, const std::string& address) {
  auto opened = services.open_github(address);
  if (!opened) return std::move(opened).take_error();
  return json::Ordered(nullptr);
}

}  // namespace

Result<json::Ordered> github(const std::shared_ptr<Services>& services, const Arguments& args) {
  auto address =
      repository::github_url(services->endpoints, args.text("repo"), args.boolean("releases"));
  if (!address) return std::move(address).take_error();
  return open(*services, *address);
}

Result<json::Ordered> search_github(const std::shared_ptr<Services>& services,
                                    const Arguments& args) {
  const auto query = text::trim(args.text("query"));
  // The count is taken after trimming and in Unicode scalars, not bytes: a query of blanks counts
  // 0, and 180 Chinese characters pass although they take 540 bytes in UTF-8.
  const auto count = text::scalar_count(query);
  if (count == 0 || count > max_search_characters) return fail("请输入 1 到 180 个字符");
  const auto& web = services->endpoints.github_web;
  if (web.empty()) return fail("无法生成搜索地址");
  const auto address = web + "/search?type=repositories&q=" + text::form_encode(query);
  return open(*services, address);
}

Result<json::Ordered> open_monthly(const std::shared_ptr<Services>& services,
                                   const Arguments& args) {
  // Declared outside the block so that the address survives it: the storage lock is released at
  // the closing brace, before the page is opened.
  std::string address;
  {
    auto storage = lock_storage(services->storage);
    if (!storage) return std::move(storage).take_error();
    const auto list = Monthly::cached((*storage)->connection);
    auto found = Monthly::github_url(list, args.u32("number"), args.optional_text("repo"),
                                     services->endpoints);
    if (!found) return std::move(found).take_error();
    address = std::move(*found);
  }
  return open(*services, address);
}

}  // namespace app::bodies
