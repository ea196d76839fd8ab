#pragma once

namespace update {

// The self-update state kept by the library store. While `busy` is set the update package is
// being installed, and adding, re-queuing and removing transfers is refused.
struct Installer {
  bool busy = false;
};

}  // namespace update
