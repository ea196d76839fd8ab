/*
 * Guards the remembered release with `busy`: while it is set, `remember` leaves `release`
 * unchanged and both calls answer the same error.
 */
#include "store/installer.h"

namespace update {
namespace {

constexpr const char* installing = "正在安装 Tavelo 更新，请稍候";

}  // namespace

Status Installer::remember(const UpdateStatus& status) {
  if (busy) return fail(installing);
  if (status.available) {
    release = status.release;
  } else {
    release.reset();
  }
  return {};
}

Status Installer::ensure_idle() const {
  if (busy) return fail(installing);
  return {};
}

}  // namespace update
