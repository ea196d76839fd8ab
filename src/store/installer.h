#pragma once

#include <optional>

#include "runtime/result.h"
#include "store/update_manifest.h"

namespace update {

// The self-update state kept by the library store: the release remembered by the last
// successful check when it was newer, and whether the update package is being installed. While
// `busy` is set, adding, re-queuing and removing transfers is refused.
struct Installer {
  std::optional<Manifest> release;
  bool busy = false;

  // Remembers a check's release when it is newer, forgets it otherwise; refused while busy.
  Status remember(const UpdateStatus& status);
  // "正在安装 Tavelo 更新，请稍候" while busy.
  Status ensure_idle() const;
};

}  // namespace update
