/*
 * Splits a repository name at the first slash and holds both halves to the same byte rules, so
 * "a/b" passes while "a/b/c", "/b" and ".a/b" fail.
 */
#include "store/repo_name.h"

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
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  return valid_part(text.substr(0, slash)) && valid_part(text.substr(slash + 1));
}

}  // namespace store
