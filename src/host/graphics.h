#pragma once

#include <filesystem>

namespace host {

// True when the machine has a GPU render node (a "renderD…" device in the DRM folder). Without
// one, Mesa draws GL in software, and the web view draws faster and in less memory without
// accelerated compositing.
bool has_render_node(const std::filesystem::path& dri_folder = "/dev/dri");

}  // namespace host
