#pragma once

#include <filesystem>

namespace download {

// Compares two paths component by component: repeated and trailing "/" and "." components make
// no difference; letter case and ".." do.
bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace download
