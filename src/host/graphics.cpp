/*
 * Looks through the DRM folder by file name alone, opening no device.
 */
#include "host/graphics.h"

#include <string>
#include <system_error>

namespace host {

bool has_render_node(const std::filesystem::path& dri_folder) {
  std::error_code error;
  // A folder that cannot be opened gives an empty iteration, hence false.
  for (const auto& entry : std::filesystem::directory_iterator(dri_folder, error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

}  // namespace host
