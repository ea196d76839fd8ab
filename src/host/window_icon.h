#pragma once

#include "host/context.h"

namespace host {

// The default window icon, decoded from the application mark at build time: 512 × 512 RGBA.
Icon window_icon();

}  // namespace host
