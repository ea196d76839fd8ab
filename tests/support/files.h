#pragma once

#include <filesystem>
#include <string>

namespace testkit {

// The whole content of a file, or the empty text when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// Writes `content` as the whole file, replacing what was there; missing folders are made.
void write_file(const std::filesystem::path& path, const std::string& content);

}  // namespace testkit
