/*
 * Checks for, downloads and installs updates of the program itself. A download starts with a new
 * check, and only a source approved against that result is queued as an ordinary transfer.
 * Installing takes the same operation permit as the software actions, prepares the package under
 * the storage lock and opens it with the lock released. The program is asked to quit only after
 * the installer has started successfully.
 */
#include <exception>
#include <utility>

#include "app/command_bodies.h"
#include "app/services.h"
#include "download/lifecycle.h"
#include "download/update_check.h"
#include "download/update_installer.h"
#include "store/lock.h"

namespace app::bodies {
namespace {

update::CheckContext check_context(Services& services) {
  return {services.endpoints, services.network, services.storage, services.architecture.get()};
}

// Verifies and opens the prepared package; on a refusal the busy mark is cleared again.
Status install_prepared(Services& services, const update::installer::Prepared& prepared) {
  Status installed;
  // A thrown fault becomes a refusal with a fixed text, so it takes the same path through the
  // clean-up below instead of leaving the busy mark set.
  try {
    installed = update::installer::install(services.mac, prepared.path, prepared.release,
                                           services.update_copies);
  } catch (const std::exception&) {
    installed = fail("无法启动安装程序，请重试");
  }
  // Success leaves the busy mark untouched; only a refusal goes on to clear it.
  if (installed) return installed;
  auto storage = lock_storage(services.storage);
  if (!storage) return std::move(storage).take_error();
  (*storage)->installer.busy = false;
  return installed;
}

}  // namespace

Result<json::Ordered> check_update(const std::shared_ptr<Services>& services, const Arguments&) {
  auto status = update::check(check_context(*services));
  if (!status) return std::move(status).take_error();
  return status->to_json();
}

Result<json::Ordered> download_update(const std::shared_ptr<Services>& services,
                                      const Arguments& args) {
  // The check is repeated here because the answer of an earlier `check_update` is not kept by
  // these commands. The caller's "sha256" is then judged against this new status.
  auto status = update::check(check_context(*services));
  if (!status) return std::move(status).take_error();
  auto source = update::approved(services->endpoints, *status, args.text("sha256"));
  if (!source) return std::move(source).take_error();
  auto transfer = download::enqueue(download_context_of(services), "@tavelo", *source);
  if (!transfer) return std::move(transfer).take_error();
  return transfer->to_json();
}

Result<json::Ordered> install_update(const std::shared_ptr<Services>& services,
                                     const Arguments& args) {
  Status done;
  {
    // The permit is held through both preparation and installation, so no software action that
    // needs it can begin in between.
    const auto permit = services->operation.try_take();
    if (!permit) return fail("请等待软件操作完成");
    // A starting value only, since the result must outlive the lock's block; `prepare` replaces
    // it.
    Result<update::installer::Prepared> prepared = fail("数据暂时不可用");
    {
      // The lock ends with this block because `install_prepared` takes it again when it has to
      // clear the busy mark.
      auto storage = lock_storage(services->storage);
      if (!storage) return std::move(storage).take_error();
      prepared = update::installer::prepare(**storage, services->downloads.default_directory(),
                                            args.i64("id"));
    }
    if (!prepared) return std::move(prepared).take_error();
    done = install_prepared(*services, *prepared);
  }
  if (!done) return std::move(done).take_error();
  // The user is about to replace the running program; the window ends it behind this answer.
  services->quit();
  return json::Ordered(nullptr);
}

}  // namespace app::bodies
