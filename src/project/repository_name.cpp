/*
 * Splits a repository name at its first slash and tests each half byte by byte.
 */
#include "project/repository_name.h"

#include <utility>

namespace repository {
namespace {

// The ranges are spelled out in ASCII, so every byte of a multi-byte UTF-8 character is refused.
bool word_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

bool valid_owner(std::string_view owner) {
  if (owner.empty() || owner.size() > 120) return false;
  for (char c : owner) {
    if (!word_byte(c)) return false;
  }
  return true;
}

bool valid_name(std::string_view name) {
  if (name.empty() || name.size() > 120 || name == "." || name == "..") return false;
  for (char c : name) {
    if (!word_byte(c) && c != '.') return false;
  }
  return true;
}

}  // namespace

Status validate(std::string_view name) {
  // Only the first slash splits: "a/b/c" leaves "b/c" as the name, which `valid_name` refuses for
  // its "/".
  const auto slash = name.find('/');
  if (slash == std::string_view::npos) return fail("请输入 GitHub 仓库地址或 作者/仓库名");
  if (!valid_owner(name.substr(0, slash)) || !valid_name(name.substr(slash + 1))) {
    return fail("GitHub 仓库地址无效");
  }
  return {};
}

}  // namespace repository
