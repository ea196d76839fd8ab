/*
 * Checks repository names and digest texts by plain byte comparisons, so the locale plays no part
 * and non-ASCII bytes are refused. Both name checks split at the first slash and then test each
 * half by itself.
 */
#include "store/names.h"

#include <utility>

namespace store {
namespace {

bool valid_part(std::string_view part) {
  if (part.empty() || part.size() > 120 || part.front() == '.') return false;
  for (char c : part) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool valid_repo(std::string_view text) {
  // A second slash stays in the right half and is refused there: "a/b/c" gives "a" and "b/c". An
  // empty half, as in "/b", fails too.
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  return valid_part(text.substr(0, slash)) && valid_part(text.substr(slash + 1));
}

}  // namespace store

namespace repository {
namespace {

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

// A leading dot is allowed here, so "a/.github" passes this check but not `store::valid_repo`.
bool valid_name(std::string_view name) {
  if (name.empty() || name.size() > 120 || name == "." || name == "..") return false;
  for (char c : name) {
    if (!word_byte(c) && c != '.') return false;
  }
  return true;
}

}  // namespace

Status validate(std::string_view name) {
  const auto slash = name.find('/');
  if (slash == std::string_view::npos) return fail("请输入 GitHub 仓库地址或 作者/仓库名");
  if (!valid_owner(name.substr(0, slash)) || !valid_name(name.substr(slash + 1))) {
    return fail("GitHub 仓库地址无效");
  }
  return {};
}

}  // namespace repository

namespace release {

bool valid_digest(std::string_view text) {
  // The prefix with its colon is 7 bytes long, so this size test must come before `text[6]` and
  // `substr(7)`. A whole sha256 text is 71 bytes.
  if (text.size() < 7 || text[6] != ':') return false;
  const std::string_view algorithm = text.substr(0, 6);
  std::size_t digits;
  if (algorithm == "sha256") {
    digits = 64;
  } else if (algorithm == "sha512") {
    digits = 128;
  } else {
    return false;
  }
  const std::string_view hex = text.substr(7);
  if (hex.size() != digits) return false;
  for (char c : hex) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!ok) return false;
  }
  return true;
}

}  // namespace release
