/*
 * Reads and writes whole files in binary mode, so line breaks and zero bytes pass through
 * unchanged.
 */
#include "support/files.h"

#include <fstream>
#include <sstream>

namespace testkit {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

void write_file(const std::filesystem::path& path, const std::string& content) {
  // A bare file name has no parent, and an empty path must not reach create_directories.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace testkit
