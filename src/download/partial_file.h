#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "runtime/result.h"

namespace download {

// An open partial file of a transfer, read and written at its own position. Owns the file
// descriptor. One thread at a time, except that `sync` may also run on a second thread while
// the first one writes.
class PartialFile {
 public:
  // Opens an existing file for reading and writing, never following a symbolic link; or
  // creates one exclusively (permission bits 0666 before the process mask).
  static std::optional<PartialFile> open_existing(const std::filesystem::path& path);
  static std::optional<PartialFile> create_new(const std::filesystem::path& path);

  PartialFile(PartialFile&& other) noexcept;
  PartialFile& operator=(PartialFile&&) = delete;
  PartialFile(const PartialFile&) = delete;
  ~PartialFile();

  struct Facts {
    bool regular = false;
    std::uint64_t length = 0;
    std::uint64_t links = 0;
  };
  std::optional<Facts> facts() const;

  bool rewind();
  bool truncate_to_zero();
  // Writes every byte at the current position.
  bool write(std::string_view bytes);
  // Reads exactly `length` bytes at the current position into `buffer`.
  bool read_exact(char* buffer, std::size_t length);
  bool sync();
  void close();

 private:
  explicit PartialFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace download
