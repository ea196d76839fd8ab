/*
 * Lists installed software and carries out package actions on request. An action takes the shared
 * operation permit, passes admission, has its release checked if it is an upgrade, goes through
 * the blocking package call and ends with its outcome written to storage. Each step that needs the
 * storage lock takes it afresh, so the lock is free again before the package call starts. The
 * permit spans all the steps, including the final record.
 */
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "app/command_bodies.h"
#include "app/release_context.h"
#include "app/services.h"
#include "download/macos_homebrew.h"
#include "download/software_apply.h"
#include "download/software_inventory.h"
#include "project/approvals.h"
#include "project/release_resolve.h"
#include "store/lock.h"

namespace app::bodies {
namespace {

// The admission checks of a software action, under the storage lock. Refusals leave no trace.
Status admit(Services& services, std::string_view repo) {
  auto storage = lock_storage(services.storage);
  if (!storage) return std::move(storage).take_error();
  if (Status idle = (*storage)->installer.ensure_idle(); !idle) return idle;
  if (Status listed = (*storage)->require_directory(repo); !listed) return listed;
  // Only catalog projects need a package mapping here; a listed repository that is not a project
  // passes without one.
  if (store::is_project(**storage, repo) &&
      !macos::packages(services.mac, services.architecture.get()).contains(std::string(repo)))
    return fail("此项目暂无可用的包管理器映射");
  return {};
}

// An upgrade needs the cask managed by Homebrew and a release resolved just before, not held.
Status prepare_upgrade(Services& services, std::string_view repo) {
  // Checked first, so that no release is resolved for a cask that Homebrew does not manage.
  if (!macos::managed(services.mac, services.architecture.get(), repo))
    return fail("没有匹配的包管理器记录，请手动更新");
  auto release = release::resolve(release_context(services), repo);
  if (!release) return std::move(release).take_error();
  if (release->held) return fail("来源已暂停此项目的下载");
  return {};
}

// The blocking part; a fault inside it becomes the outcome, which is recorded like any other.
Status run_apply(Services& services, std::string_view repo,
                 const std::optional<std::string>& version, Operation operation) {
  // The callbacks are evaluated when the package code asks, not now. `is_project` takes the
  // storage lock itself, so this function must be entered with that lock free.
  const software::Actions actions{
      .mac = services.mac,
      .architecture = services.architecture.get(),
      .approved =
          [&services](std::string_view name) {
            return release::approved(services.approved, name, services.clock());
          },
      .is_project =
          [&services](std::string_view name) {
            auto storage = lock_storage(services.storage);
            return storage && store::is_project(**storage, name);
          },
  };
  try {
    return software::apply(actions, repo, version, operation);
  } catch (const std::exception& fault) {
    return fail(fault.what());
  }
}

// Stores the outcome and hands it back, so a failed action is both recorded and reported to the
// caller. A missing version is stored as empty text. If the write itself fails, that error is
// answered instead of the outcome.
Status record(Services& services, std::string_view repo, Operation operation,
              const std::optional<std::string>& version, Status outcome) {
  auto storage = lock_storage(services.storage);
  if (!storage) return std::move(storage).take_error();
  std::optional<std::string> error;
  if (!outcome) error = outcome.error();
  if (Status written = (*storage)->record_action(repo, operation, version.value_or(""), error);
      !written)
    return written;
  return outcome;
}

Status manage(Services& services, std::string_view repo, Operation operation,
              const std::optional<std::string>& version) {
  // Does not wait: a second request is refused at once. The permit lives until this function
  // returns, so the outcome is recorded before the next action can begin.
  const auto permit = services.operation.try_take();
  if (!permit) return fail("正在处理其他软件，请稍候");
  if (Status admitted = admit(services, repo); !admitted) return admitted;
  // A default Status means success, so operations other than an upgrade go straight to
  // `run_apply`. A failed upgrade check skips the package call but, unlike a refused admission, is
  // still recorded.
  Status outcome;
  if (operation == Operation::Upgrade) outcome = prepare_upgrade(services, repo);
  if (outcome) outcome = run_apply(services, repo, version, operation);
  return record(services, repo, operation, version, std::move(outcome));
}

}  // namespace

Result<json::Ordered> installed(const std::shared_ptr<Services>& services, const Arguments&) {
  auto inventory =
      software::inventory(services->storage, services->mac, services->architecture.get());
  if (!inventory) return std::move(inventory).take_error();
  return inventory->to_json();
}

Result<json::Ordered> manage(const std::shared_ptr<Services>& services, const Arguments& args) {
  // Passing `Services&` selects the internal overload above, not this function again.
  Status done = manage(*services, args.text("repo"), args.operation("operation"),
                       args.optional_text("version"));
  if (!done) return std::move(done).take_error();
  return json::Ordered(nullptr);
}

}  // namespace app::bodies
