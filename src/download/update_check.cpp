/*
 * Asks the latest-release address for its JSON answer, turns that into a manifest and a status,
 * and hands the status to the stored installer state; a second function turns a status into a
 * download source. The request and the parsing finish before the storage lock is taken, so a slow
 * answer doesn't hold up other users of the storage. Every failure returns early, so a status is
 * remembered after all the earlier steps have succeeded.
 */
#include "download/update_check.h"

#include "download/update_github.h"
#include "project/text_request.h"
#include "store/lock.h"

namespace update {

Result<UpdateStatus> check(const CheckContext& context) {
  auto client = github::client(context.endpoints, context.network);
  if (!client) return std::move(client).take_error();
  net::Request request;
  request.url = github::latest_address(context.endpoints);
  request.headers.push_back({"Accept", "application/vnd.github+json"});
  request.timeout = std::chrono::seconds(10);
  auto answer = client->send(std::move(request));
  if (!answer) return fail("无法读取 GitHub 正式版");
  if (answer->status() != 200)
    return fail("无法读取 GitHub 正式版（HTTP " + std::to_string(answer->status()) + "）");
  const std::string_view target = target_word(context.architecture);
  auto text = release::read_text(*answer);
  if (!text) return std::move(text).take_error();
  auto manifest = github::parse(context.endpoints, *text, target);
  if (!manifest) return std::move(manifest).take_error();
  auto status = manifest->check(running_version, "github");
  if (!status) return std::move(status).take_error();

  auto storage = lock_storage(context.storage);
  if (!storage) return std::move(storage).take_error();
  if (Status remembered = (*storage)->installer.remember(*status); !remembered)
    return std::move(remembered).take_error();
  return status;
}

Result<Asset> approved(const Endpoints& endpoints, const UpdateStatus& status,
                       std::string_view sha256) {
  // The digest ties the request to one release: if a later check has replaced the status, the old
  // digest no longer matches and nothing is downloaded.
  if (!status.available || status.release.sha256 != sha256)
    return fail("版本信息已变化，请重新检查更新");
  const Manifest& release = status.release;
  return Asset{
      .name = release.file,
      .size = release.size,
      .digest = "sha256:" + release.sha256,
      .browser_download_url = github::package_address(endpoints, release.version, release.file),
  };
}

}  // namespace update
